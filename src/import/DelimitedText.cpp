#include "import/DelimitedText.h"

#include "document/Parallel.h"
#include "document/Windows1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace drovan {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// True when none of the eight bytes at `p` has its high bit set.
bool plainAscii8(const char *p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

bool isPlainAscii(std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        if (!plainAscii8(bytes.data() + i))
            return false;
    }
    for (; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

// Bytes of the word equal to `c` get their high bit set; the lowest set bit marks the first
// (exactly: the borrow that can mark a later byte never reaches an earlier one).
std::uint64_t bytesEqual(std::uint64_t word, unsigned char c) {
    const std::uint64_t x = word ^ (0x0101010101010101ULL * c);
    return (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL;
}

// The first separator or line end at or after `at`, eight bytes at a time.
std::size_t fieldEnd(std::string_view text, std::size_t at, char sep,
                     const std::array<bool, 256> &stops) {
    if constexpr (std::endian::native == std::endian::little) {
        const auto s = static_cast<unsigned char>(sep);
        while (at + 8 <= text.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, sizeof word);
            const std::uint64_t found =
                bytesEqual(word, s) | bytesEqual(word, '\n') | bytesEqual(word, '\r');
            if (found != 0)
                return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
            at += 8;
        }
    }
    while (at < text.size() && !stops[static_cast<unsigned char>(text[at])])
        ++at;
    return at;
}

} // namespace

char separatorChar(FieldSeparator separator) {
    switch (separator) {
    case FieldSeparator::Comma:
        return ',';
    case FieldSeparator::Semicolon:
        return ';';
    case FieldSeparator::Tab:
        return '\t';
    }
    return ',';
}

bool hasUtf8ByteOrderMark(std::string_view bytes) {
    return bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        if (i + 8 <= n && plainAscii8(bytes.data() + i)) {
            i += 8;
            continue;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t min = 0;
        char32_t cp = 0;
        if ((b & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + length > n)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

TextEncoding detectEncoding(std::string_view bytes) {
    if (hasUtf8ByteOrderMark(bytes) || isValidUtf8(bytes))
        return TextEncoding::Utf8;
    return TextEncoding::Windows1252;
}

std::string decodeText(std::string_view bytes, TextEncoding encoding) {
    if (hasUtf8ByteOrderMark(bytes))
        bytes.remove_prefix(kByteOrderMark.size());
    if (encoding == TextEncoding::Windows1252 || isPlainAscii(bytes))
        return std::string(bytes);
    return cp1252::fromUtf8(bytes);
}

std::string encodeText(std::string_view windows1252, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252 || isPlainAscii(windows1252))
        return std::string(windows1252);
    return cp1252::toUtf8(windows1252);
}

FieldSeparator detectSeparator(std::string_view text) {
    constexpr std::array<FieldSeparator, 3> kCandidates = {
        FieldSeparator::Comma, FieldSeparator::Semicolon, FieldSeparator::Tab};
    constexpr std::size_t kLines = 20;
    std::array<std::size_t, 3> least{};
    std::array<std::size_t, 3> first{};
    std::array<bool, 3> even = {true, true, true};
    std::array<std::size_t, 3> counts{};
    std::size_t lines = 0;
    bool quoted = false;
    const auto endLine = [&] {
        for (std::size_t k = 0; k < kCandidates.size(); ++k) {
            if (lines == 0) {
                first[k] = least[k] = counts[k];
            } else {
                even[k] = even[k] && counts[k] == first[k];
                least[k] = std::min(least[k], counts[k]);
            }
            counts[k] = 0;
        }
        ++lines;
    };
    for (std::size_t i = 0; i < text.size() && lines < kLines; ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\n' || c == '\r')) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endLine();
        } else if (!quoted) {
            for (std::size_t k = 0; k < kCandidates.size(); ++k) {
                if (c == separatorChar(kCandidates[k]))
                    ++counts[k];
            }
        }
    }
    if (lines < kLines && std::any_of(counts.begin(), counts.end(), [](auto n) { return n > 0; }))
        endLine();

    // Found on every line the same number of times beats found unevenly; then the most.
    std::size_t best = 0;
    auto rank = [&](std::size_t k) {
        return std::pair<bool, std::size_t>(even[k] && least[k] > 0, least[k]);
    };
    for (std::size_t k = 1; k < kCandidates.size(); ++k) {
        if (rank(best) < rank(k))
            best = k;
    }
    return least[best] > 0 ? kCandidates[best] : FieldSeparator::Comma;
}

namespace {

// Reads rows from `begin`, a row's start, while the next row starts before `limit`, and gives
// where the last row read ended. A row runs past `limit` when a quoted field holds the line end
// that was taken for the row's. `text` is kept by the sheet: its fields are read where they lie,
// and only a quoted field that is not its text as it stands (doubled quotes, text after the
// closing quote) is copied.
std::size_t readRows(std::string_view text, std::size_t begin, std::size_t limit, char sep,
                     ImportSheet &sheet) {
    std::array<bool, 256> stops{};
    stops[static_cast<unsigned char>(sep)] = true;
    stops['\n'] = true;
    stops['\r'] = true;

    const std::size_t n = text.size();
    std::string quoted;
    std::size_t i = begin;
    while (i < limit) {
        for (;;) {
            if (i < n && text[i] == '"') {
                const std::size_t open = i;
                bool asItStands = true;
                quoted.clear();
                ++i;
                for (;;) {
                    const std::size_t quote = text.find('"', i);
                    if (quote == std::string_view::npos) {
                        quoted.append(text.substr(i));
                        i = n;
                        break;
                    }
                    quoted.append(text.substr(i, quote - i));
                    i = quote + 1;
                    if (i < n && text[i] == '"') {
                        quoted.push_back('"');
                        asItStands = false;
                        ++i;
                        continue;
                    }
                    break;
                }
                const std::size_t end = fieldEnd(text, i, sep, stops);
                if (asItStands && end == i) {
                    sheet.addKeptCell(text.substr(open + 1, quoted.size()));
                } else {
                    quoted.append(text.substr(i, end - i));
                    sheet.addCell(quoted);
                }
                i = end;
            } else {
                const std::size_t end = fieldEnd(text, i, sep, stops);
                sheet.addKeptCell(text.substr(i, end - i));
                i = end;
            }
            if (i < n && text[i] == sep) {
                ++i;
                continue;
            }
            break;
        }
        if (i < n && text[i] == '\r')
            ++i;
        if (i < n && text[i] == '\n')
            ++i;
        sheet.endRow();
    }
    return i;
}

// Below this many bytes a part of the file is not worth a thread of its own.
constexpr std::size_t kBytesPerThread = std::size_t{1} << 20;

// The rows of `text`, which lies in `whole`, which the sheet keeps.
ImportSheet readKeptText(std::shared_ptr<const std::string> whole, std::string_view text,
                         FieldSeparator separator) {
    const char sep = separatorChar(separator);
    const std::size_t n = text.size();
    const std::size_t partCount = partCountFor(n, kBytesPerThread);
    const auto readAll = [&] {
        ImportSheet sheet;
        sheet.keep(whole);
        sheet.reserve(n / 8 + 1);
        readRows(text, 0, n, sep, sheet);
        return sheet;
    };
    if (partCount == 1)
        return readAll();

    // The file in parts that begin after a line feed, read side by side. A part's first row is
    // the file's own only when the part before ended exactly there: a quoted field may hold the
    // line feed. Then the file is read again in one pass.
    std::vector<std::size_t> begins(partCount + 1, n);
    begins[0] = 0;
    for (std::size_t part = 1; part < partCount; ++part) {
        const std::size_t feed =
            text.find('\n', std::max(partStart(n, partCount, part), begins[part - 1]));
        begins[part] = feed == std::string_view::npos ? n : feed + 1;
    }
    std::vector<ImportSheet> parts(partCount);
    std::vector<std::size_t> ends(partCount, 0);
    runParts(partCount, [&](std::size_t part) {
        const std::size_t size = begins[part + 1] - begins[part];
        parts[part].reserve(size / 8 + 1);
        ends[part] = readRows(text, begins[part], begins[part + 1], sep, parts[part]);
    });
    for (std::size_t part = 0; part + 1 < partCount; ++part) {
        if (ends[part] != begins[part + 1])
            return readAll();
    }
    ImportSheet sheet = std::move(parts[0]);
    sheet.keep(whole);
    for (std::size_t part = 1; part < partCount; ++part)
        sheet.appendRows(std::move(parts[part]));
    return sheet;
}

} // namespace

ImportSheet readDelimited(std::string_view text, FieldSeparator separator) {
    auto whole = std::make_shared<const std::string>(text);
    const std::string_view all = *whole;
    return readKeptText(std::move(whole), all, separator);
}

ImportSheet readDelimitedBytes(std::string_view bytes, TextEncoding encoding,
                               FieldSeparator separator) {
    return readDelimitedBytes(std::make_shared<const std::string>(bytes), encoding, separator);
}

ImportSheet readDelimitedBytes(std::shared_ptr<const std::string> bytes, TextEncoding encoding,
                               FieldSeparator separator) {
    std::string_view text = *bytes;
    if (hasUtf8ByteOrderMark(text))
        text.remove_prefix(kByteOrderMark.size());
    if (encoding == TextEncoding::Windows1252 || isPlainAscii(text))
        return readKeptText(std::move(bytes), text, separator);
    auto decoded = std::make_shared<const std::string>(decodeText(*bytes, encoding));
    const std::string_view all = *decoded;
    return readKeptText(std::move(decoded), all, separator);
}

void appendDelimitedRow(std::string &out, const std::vector<std::string_view> &fields,
                        FieldSeparator separator) {
    const char sep = separatorChar(separator);
    bool firstField = true;
    for (const std::string_view field : fields) {
        if (!firstField)
            out.push_back(sep);
        firstField = false;
        if (field.find_first_of(std::string{sep, '"', '\r', '\n'}) == std::string_view::npos) {
            out.append(field);
            continue;
        }
        out.push_back('"');
        for (const char c : field) {
            if (c == '"')
                out.push_back('"');
            out.push_back(c);
        }
        out.push_back('"');
    }
    out.append("\r\n");
}

} // namespace drovan
