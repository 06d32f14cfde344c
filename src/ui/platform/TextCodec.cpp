#include "platform/TextCodec.h"

#include "document/Windows1252.h"

#include <cstring>

namespace drovan::ui {
namespace {

// Windows-1252 equals Latin-1 but for the bytes 0x80 to 0x9F.
bool differsFromLatin1(char c) {
    return static_cast<unsigned char>(static_cast<unsigned char>(c) - 0x80) < 0x20;
}

// Latin-1 is converted by Qt's own vector code; the few bytes that differ are put right after.
QString fromLatin1Bytes(const char *data, std::size_t size) {
    QString out = QString::fromLatin1(data, static_cast<qsizetype>(size));
    bool differs = false;
    for (std::size_t i = 0; i < size; ++i)
        differs |= differsFromLatin1(data[i]);
    if (!differs)
        return out;
    QChar *chars = out.data();
    for (std::size_t i = 0; i < size; ++i) {
        if (differsFromLatin1(data[i]))
            chars[i] = QChar(
                static_cast<char16_t>(cp1252::toUnicode(static_cast<unsigned char>(data[i]))));
    }
    return out;
}

} // namespace

QString toQString(std::string_view windows1252) {
    return fromLatin1Bytes(windows1252.data(), windows1252.size());
}

QString toQStringLines(std::string_view windows1252, std::size_t linesPerBlock) {
    // CR LF and a lone CR become LF, in the bytes, where a line costs one search and one copy.
    std::string lines;
    lines.resize(windows1252.size());
    char *out = lines.data();
    std::string_view rest = windows1252;
    while (!rest.empty()) {
        const void *found = std::memchr(rest.data(), '\r', rest.size());
        const std::size_t length =
            found == nullptr
                ? rest.size()
                : static_cast<std::size_t>(static_cast<const char *>(found) - rest.data());
        std::memcpy(out, rest.data(), length);
        out += length;
        rest.remove_prefix(length);
        if (rest.empty())
            break;
        *out++ = '\n';
        rest.remove_prefix(rest.size() > 1 && rest[1] == '\n' ? 2 : 1);
    }
    std::size_t size = static_cast<std::size_t>(out - lines.data());
    if (size > 0 && lines[size - 1] == '\n')
        --size;
    QString text = fromLatin1Bytes(lines.data(), size);
    if (linesPerBlock > 1) {
        std::size_t line = 0;
        const char *const begin = lines.data();
        const char *const end = begin + size;
        QChar *chars = text.data();
        for (const char *at = begin; at != end;) {
            const void *found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
            if (found == nullptr)
                break;
            const auto index = static_cast<const char *>(found) - begin;
            if (++line % linesPerBlock != 0)
                chars[index] = QChar(QChar::LineSeparator);
            at = static_cast<const char *>(found) + 1;
        }
    }
    return text;
}

std::string fromQString(const QString &text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the Basic Multilingual Plane: never in Windows-1252
            out.push_back('?');
            continue;
        }
        out.push_back(cp1252::fromUnicode(c.unicode()));
    }
    return out;
}

} // namespace drovan::ui
