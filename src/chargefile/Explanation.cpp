/*
 * Converts a charge type between its enum value, its stored name and its upper-case keyword, all
 * through the one ordered table kTypeWords, and splits a written explanation back into a stored
 * name and a note.
 */
#include "chargefile/Explanation.h"

#include "document/Text.h"

#include <array>

namespace drovan {
namespace {

struct TypeWord {
    std::string_view keyword;
    std::string_view button;
    ExplanationType type;
};

// In the order the reader looks for them and the type derivation compares them.
constexpr std::array<TypeWord, 3> kTypeWords = {{
    {"GARBAGE", "Garbage", ExplanationType::Garbage},
    {"SEWER", "Sewer", ExplanationType::Sewer},
    {"WATER", "Water", ExplanationType::Water},
}};

constexpr std::string_view kOther = "Other";

} // namespace

// Other has no table row, so it falls through to "Other"; typeWordOf returns empty for it instead.
std::string_view storedNameOf(ExplanationType type) {
    for (const TypeWord &word : kTypeWords) {
        if (word.type == type)
            return word.button;
    }
    return kOther;
}

std::string_view typeWordOf(ExplanationType type) {
    for (const TypeWord &word : kTypeWords) {
        if (word.type == type)
            return word.keyword;
    }
    return {};
}

ExplanationType explanationTypeOf(std::string_view storedName) {
    for (const TypeWord &word : kTypeWords) {
        if (word.button == storedName)
            return word.type;
    }
    return ExplanationType::Other;
}

// The first table keyword found anywhere wins, even inside the note: "WATER MAIN SEWER" has no
// GARBAGE, finds SEWER at its end, and gives "Sewer" with note "WATER MAIN".
std::string_view explanationPartsOf(std::string_view explanation, std::string &note) {
    const std::string_view text = trimView(explanation);
    for (const TypeWord &word : kTypeWords) {
        const std::size_t at = text.find(word.keyword);
        if (at == std::string_view::npos)
            continue;
        if (text.size() == word.keyword.size()) {
            note.clear();
        } else if (text.ends_with(word.keyword)) {
            note.assign(trimView(text.substr(0, text.size() - word.keyword.size())));
        } else {
            // The joining blank stays even when nothing stands before the keyword.
            note.assign(trimView(text.substr(0, at)));
            // For "WATER LEAK" the keyword is at 0, so the note becomes " LEAK".
            note.push_back(' ');
            note.append(trimView(text.substr(at + word.keyword.size())));
        }
        return word.button;
    }
    // With no keyword, the whole trimmed text is the note and the type is Other.
    note.assign(text);
    return kOther;
}

ExplanationParts explanationPartsOf(std::string_view explanation) {
    ExplanationParts parts;
    parts.button = explanationPartsOf(explanation, parts.note);
    return parts;
}

} // namespace drovan
