/*
 * Turns a program e-mail into text for the sendmail interface. Header values pass through
 * headerSafe, then become either folded ASCII or RFC 2047 encoded words of UTF-8. The body items
 * are joined with CR LF, converted from Windows-1252 to UTF-8 and split into lines, then sent as
 * 8bit or, when a line exceeds the SMTP limit, as quoted-printable. With attachments, sendmailText
 * wraps the text part and the base64 file parts in a multipart/mixed body whose boundary is chosen
 * so that the text part does not contain it. The Date value comes in as ready text, such as
 * mailDateText gives.
 */
#include "submission/MailText.h"

#include "document/Windows1252.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace drovan {
namespace {

// Longest line a plain header is folded to, counting the field name; a single word longer than
// this forces encoding instead.
constexpr std::size_t kFoldWidth = 78;
// SMTP refuses longer lines (998 octets and the line end).
constexpr std::size_t kMaxLineOctets = 998;
// Quoted-printable lines hold at most 76 characters, the soft break's "=" included.
constexpr std::size_t kQuotedPrintableWidth = 76;
// Bytes of UTF-8 per encoded word: 52 base64 characters, so that a folded line of one word
// stays short.
constexpr std::size_t kEncodedWordBytes = 39;

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Encodes three bytes at a time into four characters; a last group of one or two bytes is padded
// with "=". Example: "Ma" gives "TWE=", "M" gives "TQ==", and an empty input gives an empty
// string.
std::string base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The test i + 2 < size lets only full triples through, leaving 0, 1 or 2 bytes for the tail.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned value = static_cast<unsigned char>(bytes[i]) << 16 |
                               static_cast<unsigned char>(bytes[i + 1]) << 8 |
                               static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64Alphabet[value >> 18 & 63];
        out += kBase64Alphabet[value >> 12 & 63];
        out += kBase64Alphabet[value >> 6 & 63];
        out += kBase64Alphabet[value & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64Alphabet[value >> 18 & 63];
        out += kBase64Alphabet[value >> 12 & 63];
        out += rest == 2 ? kBase64Alphabet[value >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// Base64 in lines of 76 characters, each ended by LF.
std::string base64Lines(std::string_view bytes) {
    const std::string encoded = base64(bytes);
    std::string out;
    // Example: 100 bytes give 136 characters, written as a line of 76 and a line of 60.
    for (std::size_t at = 0; at < encoded.size(); at += 76) {
        out += encoded.substr(at, 76);
        out += '\n';
    }
    return out;
}

// UTF-8 continuation bytes have the form 10xxxxxx.
bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// "=?" could be read as the start of an encoded word, so such a value is encoded to stay literal.
// Only a space resets the word count, not a tab, so 79 non-blank characters in a row force
// encoding.
bool needsEncoding(std::string_view value) {
    if (value.find("=?") != std::string_view::npos)
        return true;
    std::size_t word = 0;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x7F || (byte < 0x20 && c != '\t'))
            return true;
        // A word longer than a line can hold could not be folded.
        word = c == ' ' ? 0 : word + 1;
        if (word > kFoldWidth)
            return true;
    }
    return false;
}

// Splits before each run of blanks that precedes a word, so that a fold there keeps the blanks
// and unfolding restores the value exactly. Trailing blanks stay with the last piece.
std::vector<std::string_view> foldPieces(std::string_view value) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t at = 0;
    // Each pass looks at one run of blanks and the word after it. Example: "a  b c" gives "a", "
    // b" and " c"; leading blanks stay with the first word because no split is made while at
    // equals start.
    while (at < value.size()) {
        std::size_t blanks = at;
        while (blanks < value.size() && value[blanks] == ' ')
            ++blanks;
        if (blanks == value.size())
            break;
        if (blanks > at && at > start) {
            pieces.push_back(value.substr(start, at - start));
            start = at;
        }
        at = blanks;
        while (at < value.size() && value[at] != ' ')
            ++at;
    }
    pieces.push_back(value.substr(start));
    return pieces;
}

std::string folded(std::string line, const std::vector<std::string_view> &pieces) {
    std::size_t lineLength = line.size();
    bool lineHasPiece = false;
    for (const std::string_view piece : pieces) {
        // A fold comes only before a piece and never before the first, so the first piece always
        // follows the field name, and a piece longer than the width stands alone on an over-long
        // line. Each later piece begins with blanks, so a new line starts with the whitespace a
        // folded header needs.
        if (lineHasPiece && lineLength + piece.size() > kFoldWidth) {
            line += '\n';
            lineLength = 0;
        }
        line += piece;
        lineLength += piece.size();
        lineHasPiece = true;
    }
    return line;
}

std::vector<std::string> encodedWords(std::string_view utf8) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < utf8.size()) {
        // A word takes at most 39 bytes; its end moves back while it falls on a continuation byte,
        // so it lands on a character's lead byte. Example: 38 ASCII bytes and then a two-byte
        // character give a word of 38 bytes, and the character starts the next word. The end >
        // start + 1 test keeps every word at least one byte long, so the loop always advances.
        std::size_t end = std::min(start + kEncodedWordBytes, utf8.size());
        // Never split a character between two words.
        while (end < utf8.size() && end > start + 1 && isUtf8Continuation(utf8[end]))
            --end;
        words.push_back("=?UTF-8?B?" + base64(utf8.substr(start, end - start)) + "?=");
        start = end;
    }
    return words;
}

// LF for CR LF, lone CR and lone LF alike.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    // Each line end closes the current line, so "a\r\n\r\n" gives "a" and an empty line. A text
    // that ends in a line end gives no empty last line, and an empty text gives no lines.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

std::string quotedPrintable(const std::vector<std::string> &lines) {
    std::string out;
    for (const std::string &line : lines) {
        std::size_t width = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto byte = static_cast<unsigned char>(line[i]);
            const bool last = i + 1 == line.size();
            std::string piece;
            // Printable ASCII other than "=" passes as it is, and so do blanks and tabs except at
            // a line's end, where they are encoded so that a trailing blank cannot be stripped in
            // transit. Anything else becomes "=XX" in upper-case hex.
            if ((byte >= 33 && byte <= 126 && byte != '=') ||
                ((byte == ' ' || byte == '\t') && !last)) {
                piece = static_cast<char>(byte);
            } else {
                std::array<char, 4> hex{};
                std::snprintf(hex.data(), hex.size(), "=%02X", byte);
                piece = hex.data();
            }
            // A soft line break "=" must fit within the width too.
            if (width + piece.size() > kQuotedPrintableWidth - 1) {
                out += "=\n";
                width = 0;
            }
            out += piece;
            width += piece.size();
        }
        out += '\n';
    }
    return out;
}

struct TextPart {
    std::string transferEncoding;
    std::string content;
};

// The choice is made after UTF-8 conversion, so a byte above 0x7F may count as several octets
// toward the 998 limit. One over-long line puts the whole body into quoted-printable; otherwise
// the lines go as 8bit, each ended by LF.
TextPart textPart(const std::vector<std::string> &body) {
    // A NUL would end the text early for many mail programs.
    std::string note = mailNoteText(body);
    for (char &c : note) {
        if (c == '\0')
            c = ' ';
    }
    const std::vector<std::string> lines = splitLines(cp1252::toUtf8(note));
    bool longLine = false;
    for (const std::string &line : lines)
        longLine = longLine || line.size() > kMaxLineOctets;
    if (longLine)
        return {"quoted-printable", quotedPrintable(lines)};
    std::string content;
    for (const std::string &line : lines) {
        content += line;
        content += '\n';
    }
    return {"8bit", content};
}

// Joins addresses[from, to) with ", ", each converted to UTF-8 and made header-safe; an empty
// range gives an empty list.
std::string addressList(const std::vector<std::string> &addresses, std::size_t from,
                        std::size_t to) {
    std::string list;
    for (std::size_t i = from; i < to; ++i) {
        if (!list.empty())
            list += ", ";
        list += headerSafe(cp1252::toUtf8(addresses[i]));
    }
    return list;
}

// A boundary that the text part does not contain; base64 parts never hold "=_".
std::string boundaryFor(std::string_view textContent) {
    // Tries the suffixes 0, 1, 2 and on until the text part lacks the candidate; a finite text
    // cannot hold every candidate, so the loop ends.
    for (unsigned n = 0;; ++n) {
        const std::string boundary = "=_Drovan_part_" + std::to_string(n);
        if (textContent.find(boundary) == std::string_view::npos)
            return boundary;
    }
}

} // namespace

std::string mailDateText(const MailDateTime &when) {
    static constexpr std::array<const char *, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                          "Thu", "Fri", "Sat"};
    static constexpr std::array<const char *, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The month is clamped to 1..12 so that both array lookups stay in range; the day is used as
    // given.
    const int month = when.month < 1 ? 1 : when.month > 12 ? 12 : when.month;
    // Sakamoto's rule for the day of the week.
    static constexpr std::array<int, 12> kOffsets = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February are counted with the previous year, as the rule needs.
    const int y = month < 3 ? when.year - 1 : when.year;
    // Adding 7 before the second % 7 keeps the weekday in 0..6 even when the first remainder is
    // negative, which C++ gives for a negative sum.
    const int weekday = ((y + y / 4 - y / 100 + y / 400 +
                          kOffsets[static_cast<std::size_t>(month - 1)] + when.day) %
                             7 +
                         7) %
                        7;
    // The sign is written apart from the magnitude, so -330 minutes gives "-0530" and 60 gives
    // "+0100".
    const int offset = when.utcOffsetMinutes < 0 ? -when.utcOffsetMinutes : when.utcOffsetMinutes;
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%s, %d %s %04d %02d:%02d:%02d %c%02d%02d",
                  kDays[static_cast<std::size_t>(weekday)], when.day,
                  kMonths[static_cast<std::size_t>(month - 1)], when.year, when.hour, when.minute,
                  when.second, when.utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text.data();
}

// Each item gets its own CR LF even when it already ends in one; an empty body gives an empty
// text.
std::string mailNoteText(const std::vector<std::string> &body) {
    std::string text;
    for (const std::string &item : body) {
        text += item;
        text += "\r\n";
    }
    return text;
}

// Each unsafe character is replaced one for one, so the length never changes.
std::string headerSafe(std::string_view value) {
    std::string safe(value);
    for (char &c : safe) {
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    }
    return safe;
}

std::string unstructuredHeader(std::string_view name, std::string_view windows1252Value) {
    const std::string value = headerSafe(windows1252Value);
    std::string line = std::string(name) + ": ";
    // Here every byte is printable ASCII, a tab or a blank, so the Windows-1252 value can go out
    // unconverted.
    if (!needsEncoding(value))
        return folded(std::move(line), foldPieces(value));
    // The conversion comes after headerSafe, so a line break in the value arrives as a blank
    // inside an encoded word.
    const std::vector<std::string> words = encodedWords(cp1252::toUtf8(value));
    // Blanks between encoded words are dropped by the reader, so each word may begin a line.
    std::string out = std::move(line);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += "\n ";
        out += words[i];
    }
    return out;
}

std::string sendmailText(const MailMessage &message, std::string_view dateText,
                         const std::vector<MailAttachmentFile> &files) {
    std::string text;
    // The first recipient goes to To and the rest to Cc; with no recipients neither header is
    // written.
    const std::size_t count = message.recipients.size();
    if (count > 0)
        text += "To: " + addressList(message.recipients, 0, 1) + "\n";
    if (count > 1)
        text += "Cc: " + addressList(message.recipients, 1, count) + "\n";
    text += unstructuredHeader("Subject", message.subject) + "\n";
    text += "Date: " + headerSafe(dateText) + "\n";
    text += "MIME-Version: 1.0\n";

    const TextPart body = textPart(message.body);
    const std::string textHeaders = "Content-Type: text/plain; charset=UTF-8\n"
                                    "Content-Transfer-Encoding: " +
                                    body.transferEncoding + "\n";
    // Without files the message is single-part: the text headers sit among the message headers,
    // followed by a blank line and the body.
    if (files.empty())
        return text + textHeaders + "\n" + body.content;

    const std::string boundary = boundaryFor(body.content);
    text += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\n\n";
    // The line end before a delimiter belongs to the delimiter, so each part gets one more.
    text += "--" + boundary + "\n" + textHeaders + "\n" + body.content + "\n";
    for (const MailAttachmentFile &file : files) {
        // The name is a quoted string: a quote or a backslash in it would end it early.
        std::string name = headerSafe(cp1252::toUtf8(file.fileName));
        for (char &c : name) {
            if (c == '"' || c == '\\')
                c = '_';
        }
        // Each file part has a delimiter, its own headers, a blank line, the base64 lines and the
        // extra line end that the next delimiter takes.
        text += "--" + boundary + "\n";
        text += "Content-Type: application/octet-stream\n";
        text += "Content-Transfer-Encoding: base64\n";
        text += "Content-Disposition: attachment; filename=\"" + name + "\"\n\n";
        text += base64Lines(file.bytes) + "\n";
    }
    // The closing delimiter ends with "--", and nothing follows it.
    text += "--" + boundary + "--\n";
    return text;
}

std::string attachmentFileName(std::string_view path) {
    // Example: "C:\dir\a.txt" and "C:a.txt" both give "a.txt"; a path that ends in a separator
    // gives an empty name, and a path with no separator is returned whole.
    const std::size_t cut = path.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

} // namespace drovan
