/*
 * Converts text between the single-byte Windows-1252 code page and Unicode. toUnicode and
 * fromUnicode map one character each way, using the 32-entry table for the 0x80..0x9F block.
 * toUtf8 and fromUtf8 build whole strings on top of them. fromUtf8 decodes each UTF-8 sequence by
 * hand, turns malformed input into '?', and lets fromUnicode choose the byte. Upper-casing works
 * on the code page's bytes directly, with no trip through Unicode.
 */
#include "document/Windows1252.h"

#include <array>
#include <cstdint>

namespace drovan::cp1252 {
namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char32_t toUnicode(unsigned char byte) {
    // Only the 32 bytes of this block go through the table; every other byte is its own code
    // point.
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

char fromUnicode(char32_t codePoint) {
    // Code points that are their own byte return at once; anything else, including 0x80..0x9F, is
    // searched for in the table.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(static_cast<unsigned char>(codePoint));
    // A hit at index i stands for byte 0x80 + i, the inverse of the lookup in toUnicode.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint)
            return static_cast<char>(static_cast<unsigned char>(0x80 + i));
    }
    // Reached by any code point the table does not hold, such as one above 0xFF.
    return '?';
}

std::string toUtf8(std::string_view windows1252) {
    std::string out;
    // Each input byte yields at least one output byte, so the input size is a lower bound on the
    // output size.
    out.reserve(windows1252.size());
    for (char c : windows1252) {
        const char32_t cp = toUnicode(static_cast<unsigned char>(c));
        // toUnicode returns at most a char16_t value, so one, two or three UTF-8 bytes always
        // suffice. For example, byte 0xE9 is code point 0xE9, which encodes as 0xC3 (0xC0 | 3) and
        // 0xA9 (0x80 | 0x29).
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    // Each decoded sequence or rejected byte gives exactly one output byte, so the output is never
    // longer than the input.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back('?');
            ++i;
            continue;
        }
        // A sequence cut short by the end of the input counts as invalid.
        bool valid = i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back('?');
            ++i; // resynchronise on the next byte
            continue;
        }
        // A well-formed character that Windows-1252 cannot hold still becomes '?', here through
        // fromUnicode.
        out.push_back(fromUnicode(cp));
        i += length;
    }
    return out;
}

std::string toUpper(std::string_view windows1252) {
    std::string upper(windows1252);
    toUpperInPlace(upper);
    return upper;
}

void toUpperInPlace(std::string &windows1252) {
    for (char &c : windows1252) {
        const auto b = static_cast<unsigned char>(c);
        // Letters shift down by 0x20 to their capitals; 0xF7 is the one byte in 0xE0..0xFE left
        // alone. The three bytes below shift by 0x10 instead, for example 0x9A to 0x8A.
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
            c = static_cast<char>(b - 0x20);
        else if (b == 0x9A || b == 0x9C || b == 0x9E) // s, oe and z with their marks
            c = static_cast<char>(b - 0x10);
        else if (b == 0xFF) // y with diaeresis
            c = '\x9F';
    }
}

} // namespace drovan::cp1252
