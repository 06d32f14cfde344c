#pragma once

#include "import/ImportSheet.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

// Text files of rows and fields: RFC 4180, with the separator and the encoding found from the
// bytes. Spreadsheet programs write such files with a comma, a semicolon where the comma is the
// decimal separator, or a tab.

enum class TextEncoding { Utf8, Windows1252 };
enum class FieldSeparator { Comma, Semicolon, Tab };

char separatorChar(FieldSeparator separator);

// UTF-8 when the bytes begin with its byte order mark or are valid UTF-8 throughout (plain ASCII
// included); Windows-1252 otherwise.
TextEncoding detectEncoding(std::string_view bytes);
bool hasUtf8ByteOrderMark(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);

// The bytes as Windows-1252 text, without a byte order mark. A character Windows-1252 cannot hold
// becomes '?', as does a byte that is not valid UTF-8 when UTF-8 is chosen.
std::string decodeText(std::string_view bytes, TextEncoding encoding);
// Windows-1252 text in the chosen encoding (without a byte order mark).
std::string encodeText(std::string_view windows1252, TextEncoding encoding);

// The separator that splits the first lines most evenly: the candidate found the same number of
// times, and most often, on each of them, quoted fields left out. A comma when nothing tells.
FieldSeparator detectSeparator(std::string_view text);

// Fields in double quotes may hold the separator, doubled quotes and line breaks; lines end in
// CR LF, LF or CR, and the last one may have no line end. Lenient where the RFC is strict: text
// after a closing quote is kept, a quote inside an unquoted field is an ordinary character, and
// an unclosed quote runs to the end of the file.
ImportSheet readDelimited(std::string_view text, FieldSeparator separator);

// The same from a file's bytes in the given encoding. The sheet keeps a copy of the bytes, or of
// their conversion when they need one (UTF-8 that is not plain ASCII).
ImportSheet readDelimitedBytes(std::string_view bytes, TextEncoding encoding,
                               FieldSeparator separator);
// The same, the sheet keeping `bytes` themselves where they need no conversion.
ImportSheet readDelimitedBytes(std::shared_ptr<const std::string> bytes, TextEncoding encoding,
                               FieldSeparator separator);

// Appends one row in the same form, a field quoted only where it holds the separator, a double
// quote or a line break, and a CR LF line end.
void appendDelimitedRow(std::string &out, const std::vector<std::string_view> &fields,
                        FieldSeparator separator);

} // namespace drovan
