// The folio text rules on any input: FolioMaskFind, FolioDisplay, AddTrailingZeroes,
// RemoveCommasAndDoubleQuotes and DigitsOnly against the rules written again plainly, and the
// reader's fast paths (its folio layout cache and its line splitter) against those functions.
#include "chargefile/LineParts.h"
#include "reference/Folio.h"
#include "reference/FolioDisplayCache.h"
#include "reference/ReferenceLists.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace drovan;

namespace {

// Aborting makes a broken rule a crash that the fuzzer keeps as a finding.
void require(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Strips bytes up to 32 from both ends, the same blank rule the code under test is held to.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text;
}

// Real codes, so that the masks are met often; the fuzzer also makes codes of its own.
constexpr std::array<std::string_view, 12> kCodes = {
    "701", "759", "760", "781", "723", "700", " 759 ", "70", "7011", "", "787", "\t781",
};

// The code is trimmed and must have exactly three characters (" 759 " qualifies, "7011" does not);
// the first mask row starting with it is returned trimmed, or empty when no row matches.
std::string referenceMask(std::string_view code) {
    code = trimmed(code);
    if (code.size() != 3)
        return {};
    for (const std::string_view row : rows(ReferenceList::FolioMask))
        if (row.substr(0, 3) == code)
            return std::string(trimmed(row));
    return {};
}

// Without a mask the pattern is 18 '#'; with one, it is the trimmed characters 8 to 27 of the
// mask, or empty for a mask shorter than 8. The trimmed text is left-padded with zeros, and only
// its last 18 characters are kept.
std::string referenceDisplay(std::string_view code, std::string_view digits) {
    const std::string mask = referenceMask(code);
    std::string pattern = "##################";
    if (!mask.empty())
        pattern = mask.size() < 8 ? "" : std::string(trimmed(std::string_view(mask).substr(7, 20)));
    std::string padded = "000000000000000000" + std::string(trimmed(digits));
    padded = padded.substr(padded.size() - 18);
    std::string result;
    std::size_t counter = 18;
    // The pattern is filled from the right, each '#' taking the next character from the right and
    // anything else copied: with a pattern such as "###.###", "12345" becomes "012.345".
    for (std::size_t i = pattern.size(); i-- > 0;) {
        if (pattern[i] == '#') {
            // A pattern holds up to 20 characters, so once all 18 characters are used, any further
            // '#' gets '0'.
            result.insert(result.begin(), counter > 0 ? padded[counter - 1] : '0');
            if (counter > 0)
                --counter;
        } else {
            result.insert(result.begin(), pattern[i]);
        }
    }
    return result;
}

// Empty text stays empty, text without a dot gets ".000", and one or two characters after the
// first dot are padded to three: "12.5" becomes "12.500", while "12." and "12.3456" are left as
// they are.
std::string referenceTrailingZeroes(std::string_view folio) {
    const std::string text(trimmed(folio));
    if (text.empty())
        return text;
    const std::size_t p = text.find('.');
    if (p == std::string::npos)
        return text + ".000";
    const std::size_t length = text.size();
    // Positions from 1: the stop at p + 1; one or two characters after it are completed.
    if (length > p + 1 && length < p + 1 + 3)
        return text + std::string("000").substr(0, p + 1 + 3 - length);
    return text;
}

// Drops every double quote, every comma between quotes, and any space after a space, so runs of
// spaces collapse to one: `"A, B"  ,x` becomes `A B ,x`.
std::string referenceClean(std::string_view line) {
    const std::string_view text = trimmed(line);
    std::string result;
    bool inside = false;
    bool previousBlank = false;
    for (const char c : text) {
        const bool drop = c == '"' || (c == ',' && inside) || (c == ' ' && previousBlank);
        if (c == '"')
            inside = !inside;
        if (!drop)
            result.push_back(c);
        // The previous character counts even when it was dropped, and only ' ' counts as blank
        // here, not tabs.
        previousBlank = c == ' ';
    }
    return result;
}

// A good line, once cleaned, has five comma-separated fields with the first four non-empty and no
// comma in the fifth, which may be empty; fields are compared only when there is no layout
// problem.
void checkSplit(std::string_view line) {
    const std::string cleaned = referenceClean(line);
    std::string_view rest = cleaned;
    std::array<std::string_view, 5> fields{};
    bool problem = false;
    for (std::size_t i = 0; i < 4 && !problem; ++i) {
        const std::size_t comma = rest.find(',');
        problem = comma == std::string_view::npos || comma == 0;
        if (!problem) {
            fields[i] = rest.substr(0, comma);
            rest.remove_prefix(comma + 1);
        }
    }
    if (!problem) {
        fields[4] = rest;
        problem = rest.find(',') != std::string_view::npos;
    }
    std::string scratch;
    DataLineFields out;
    splitDataLine(line, scratch, out);
    require(out.cleaned == cleaned, "splitDataLine cleans like RemoveCommasAndDoubleQuotes");
    require(out.layoutProblem == problem, "splitDataLine finds the same layout problems");
    if (!problem)
        for (std::size_t i = 0; i < 5; ++i)
            require(out.fields[i] == fields[i], "splitDataLine gives the same fields");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks a known code or says how many of the next bytes make one.
    std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    std::string_view code;
    // Below 128 the byte picks one of the twelve known codes; otherwise the code is the next 0 to
    // 5 bytes of text, which are then removed from it.
    if (data[0] < 128) {
        code = kCodes[data[0] % kCodes.size()];
    } else {
        code = text.substr(0, std::min<std::size_t>(data[0] % 6, text.size()));
        text.remove_prefix(code.size());
    }

    // Starts out non-empty, so a lookup that finds nothing must actively clear the mask.
    std::string mask = "left over";
    const bool found = FolioMaskFind(code, mask);
    require(mask == referenceMask(code), "FolioMaskFind sets the current mask");
    require(found == !mask.empty(), "FolioMaskFind is true exactly when it finds a mask");

    const std::string display = FolioDisplay(code, text);
    require(display == referenceDisplay(code, text), "FolioDisplay");
    const std::string completed = AddTrailingZeroes(text);
    require(completed == referenceTrailingZeroes(text), "AddTrailingZeroes");
    const std::string digits = DigitsOnly(text);
    // Checks that the result holds exactly as many characters as the text has digits, and that
    // each of them is a digit.
    require(
        digits.size() ==
                static_cast<std::size_t>(std::count_if(
                    text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }),
        "DigitsOnly keeps the digits");
    const std::string cleaned = RemoveCommasAndDoubleQuotes(text);
    require(cleaned == referenceClean(text), "RemoveCommasAndDoubleQuotes");

    // The reader's cache lays folios out as FolioDisplay does, for the code and for the text's
    // own first bytes as a code, learning both in one cache.
    FolioDisplayCache cache;
    std::string cached;
    // Up to three of the text's first bytes act as a second code.
    const std::string_view ownCode = text.substr(0, std::min<std::size_t>(3, text.size()));
    // The second round repeats the same calls, so answers given after the cache has seen both
    // codes must match as well.
    for (int round = 0; round < 2; ++round) {
        for (const std::string_view c : {code, ownCode}) {
            cache.display(c, digits, cached);
            require(cached == FolioDisplay(c, digits), "FolioDisplayCache::display");
            // A field the cache calls a display form survives completion and layout unchanged.
            const std::string_view field = trimmed(text);
            // Only one direction is checked: when the cache accepts a field, completing, stripping
            // and laying it out again must return that field unchanged.
            if (cache.isDisplayForm(c, field))
                require(FolioDisplay(c, DigitsOnly(AddTrailingZeroes(field))) == field,
                        "isDisplayForm means the layout gives the field back");
            if (cache.isDisplayForm(c, display))
                require(FolioDisplay(c, DigitsOnly(AddTrailingZeroes(display))) == display,
                        "isDisplayForm of a display form");
        }
    }

    // Runs on the text after any code bytes have been removed.
    checkSplit(text);
    return 0;
}
