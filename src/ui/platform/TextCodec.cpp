#include "platform/TextCodec.h"

#include "document/Windows1252.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    QString text;
    text.reserve(static_cast<qsizetype>(windows1252.size()));
    LinesToQString lines(linesPerBlock);
    lines.add(windows1252, text);
    lines.finish(text);
    return text;
}

QChar *LinesToQString::flush(QChar *at) {
    for (; pending_ > 0; --pending_) {
        ++breaks_;
        *at++ = linesPerBlock_ > 1 && breaks_ % linesPerBlock_ != 0 ? QChar(QChar::LineSeparator)
                                                                    : QChar(u'\n');
    }
    return at;
}

void LinesToQString::add(std::string_view windows1252, QString &out) {
    // Room for every byte as a character, the line ends owed from before and one wide store.
    constexpr std::size_t kWide = 16;
    const qsizetype before = out.size();
    out.resize(before + static_cast<qsizetype>(windows1252.size() + pending_ + kWide));
    QChar *at = out.data() + before;
    const char *bytes = windows1252.data();
    const std::size_t size = windows1252.size();
    std::size_t i = 0;
    for (;;) {
#if defined(__SSE2__)
        // Sixteen bytes at a time up to the next line end or byte that differs from Latin-1:
        // widened in one step, as Latin-1 they are their own characters.
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
        const __m128i below = _mm_set1_epi8(0x20);
        const __m128i zero = _mm_setzero_si128();
        while (i + kWide <= size) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
            // 0x80 to 0x9F become 0 to 31 and are the only bytes then in that signed range.
            const __m128i flipped = _mm_xor_si128(v, flip);
            const __m128i differs = _mm_and_si128(_mm_cmpgt_epi8(flipped, _mm_set1_epi8(-1)),
                                                  _mm_cmplt_epi8(flipped, below));
            const __m128i special =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), differs);
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special));
            const std::size_t plain =
                mask == 0 ? kWide : static_cast<std::size_t>(std::countr_zero(mask));
            if (plain == 0)
                break;
            at = flush(at);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(at), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(at + 8), _mm_unpackhi_epi8(v, zero));
            at += plain;
            i += plain;
            afterCr_ = false;
        }
#endif
        if (i == size)
            break;
        const char c = bytes[i++];
        if (c == '\r') {
            ++pending_;
            afterCr_ = true;
        } else if (c == '\n') {
            if (!afterCr_)
                ++pending_;
            afterCr_ = false;
        } else {
            at = flush(at);
            *at++ = QChar(static_cast<char16_t>(cp1252::toUnicode(static_cast<unsigned char>(c))));
            afterCr_ = false;
        }
    }
    out.truncate(at - out.data());
}

void LinesToQString::finish(QString &out) {
    if (pending_ == 0)
        return;
    // One line end at the very end goes, as a text box holds its lines.
    --pending_;
    const qsizetype before = out.size();
    out.resize(before + static_cast<qsizetype>(pending_));
    out.truncate(flush(out.data() + before) - out.data());
    afterCr_ = false;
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
