#include "reference/Folio.h"

#include "document/Text.h"
#include "reference/ReferenceLists.h"

#include <array>

namespace drovan {
namespace {

constexpr std::size_t kFolioLength = 18;
constexpr std::string_view kZeroFill = "000000000000000000";
// A jurisdiction without a mask still gets a folio, as eighteen digits without a point.
constexpr std::string_view kDefaultPattern = "##################";

std::string_view patternOfCode(std::string_view code) {
    if (const auto row = findByCode(ReferenceList::FolioMask, code))
        return folioPatternOfMaskRow(trimView(*row));
    return kDefaultPattern;
}

// The folio pattern of a trimmed jurisdiction code. The patterns of the three-digit codes are
// found once, so that laying out every folio of an imported file costs no search of the list.
std::string_view folioPatternOf(std::string_view code) {
    if (code.size() != 3)
        return kDefaultPattern;
    const auto digit = [](char c) {
        return c >= '0' && c <= '9';
    };
    if (!digit(code[0]) || !digit(code[1]) || !digit(code[2]))
        return patternOfCode(code);
    static const std::array<std::string_view, 1000> byNumber = [] {
        std::array<std::string_view, 1000> patterns{};
        for (std::size_t n = 0; n < patterns.size(); ++n) {
            const char number[3] = {static_cast<char>('0' + n / 100),
                                    static_cast<char>('0' + n / 10 % 10),
                                    static_cast<char>('0' + n % 10)};
            patterns[n] = patternOfCode(std::string_view(number, 3));
        }
        return patterns;
    }();
    return byNumber[static_cast<std::size_t>((code[0] - '0') * 100 + (code[1] - '0') * 10 +
                                             (code[2] - '0'))];
}

} // namespace

bool FolioMaskFind(std::string_view jurisdictionCode, std::string &currentMask) {
    currentMask.clear();
    const std::string_view code = trimView(jurisdictionCode);
    if (code.size() != 3)
        return false;
    if (const auto row = findByCode(ReferenceList::FolioMask, code)) {
        currentMask = trimView(*row);
        return true;
    }
    return false;
}

std::string FolioDisplay(std::string_view jurisdictionCode, std::string_view folioDigits) {
    // The mask is found as FolioMaskFind finds it, without copying its row.
    const std::string_view pattern = folioPatternOf(trimView(jurisdictionCode));
    // The padded folio is the zero fill followed by the trimmed digits, cut to its last eighteen
    // characters: its character at `position` is read in place.
    const std::string_view digits = trimView(folioDigits);
    const auto padded = [&digits](std::size_t position) {
        const std::size_t at = digits.size() + position;
        return at < kZeroFill.size() ? '0' : digits[at - kZeroFill.size()];
    };

    std::string result(pattern.size(), ' ');
    std::size_t position = kFolioLength;
    for (std::size_t i = pattern.size(); i-- > 0;) {
        if (pattern[i] != '#') {
            result[i] = pattern[i];
        } else if (position > 0) {
            result[i] = padded(--position);
        } else {
            // No pattern has more than eighteen digit positions; a longer one would show zeros.
            result[i] = '0';
        }
    }
    return result;
}

std::string AddTrailingZeroes(std::string_view folio) {
    std::string text = trim(folio);
    if (text.empty())
        return text;
    const std::size_t point = text.find('.');
    if (point == std::string::npos)
        return text + ".000";
    const std::size_t decimals = text.size() - point - 1;
    if (decimals == 1 || decimals == 2)
        text.append(3 - decimals, '0');
    return text;
}

std::string RemoveCommasAndDoubleQuotes(std::string_view line) {
    const std::string_view text = trimView(line);
    std::string result;
    result.reserve(text.size());
    bool insideQuotes = false;
    bool previousBlank = false;
    for (const char c : text) {
        if (c == '"')
            insideQuotes = !insideQuotes;
        else if (!(c == ',' && insideQuotes) && !(c == ' ' && previousBlank))
            result += c;
        // Judged on the line as read, so a blank after a dropped comma stays.
        previousBlank = c == ' ';
    }
    return result;
}

std::string DigitsOnly(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (isDigit(c))
            digits += c;
    }
    return digits;
}

} // namespace drovan
