#include "entry/Explanation.h"

#include "document/Text.h"

#include <array>

namespace drovan {
namespace {

struct TypeWord {
    ExplanationType type;
    std::string_view word;
    std::string_view storedName;
};

// In the order the words are looked for in a saved explanation.
constexpr std::array<TypeWord, 4> kTypeWords = {{
    {ExplanationType::Garbage, "GARBAGE", "Garbage"},
    {ExplanationType::Sewer, "SEWER", "Sewer"},
    {ExplanationType::Water, "WATER", "Water"},
    {ExplanationType::Other, "", "Other"},
}};

// Where `word` (not empty) first stands in `text`. Explanations are short and the reader looks for
// three words in each of a million: a plain loop does it without a library call per candidate.
std::size_t findWord(std::string_view text, std::string_view word) {
    if (word.size() > text.size())
        return std::string_view::npos;
    const std::size_t last = text.size() - word.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if (text[i] != word.front())
            continue;
        std::size_t k = 1;
        while (k < word.size() && text[i + k] == word[k])
            ++k;
        if (k == word.size())
            return i;
    }
    return std::string_view::npos;
}

const TypeWord &typeWord(ExplanationType type) {
    return kTypeWords[static_cast<std::size_t>(type)];
}

} // namespace

std::string_view storedNameOf(ExplanationType type) {
    return typeWord(type).storedName;
}

std::string_view typeWordOf(ExplanationType type) {
    return typeWord(type).word;
}

ExplanationType explanationTypeOf(std::string_view storedName) {
    for (const TypeWord &word : kTypeWords) {
        if (!word.word.empty() && word.storedName == storedName)
            return word.type;
    }
    return ExplanationType::Other;
}

std::string_view explanationPartsOf(std::string_view explanation, std::string &scratch,
                                    std::string_view &note) {
    const std::string_view text = trimView(explanation);
    for (const TypeWord &word : kTypeWords) {
        if (word.word.empty())
            continue;
        const std::size_t at = findWord(text, word.word);
        if (at == std::string_view::npos)
            continue;
        if (text.size() == word.word.size()) {
            note = {};
        } else if (text.ends_with(word.word)) {
            note = trimView(text.substr(0, text.size() - word.word.size()));
        } else {
            // The joining blank stays even when nothing stands before the keyword.
            scratch.assign(trimView(text.substr(0, at)));
            scratch.push_back(' ');
            scratch.append(trimView(text.substr(at + word.word.size())));
            note = scratch;
        }
        return word.storedName;
    }
    note = text;
    return storedNameOf(ExplanationType::Other);
}

std::string_view explanationPartsOf(std::string_view explanation, std::string &note) {
    std::string scratch;
    std::string_view view;
    const std::string_view button = explanationPartsOf(explanation, scratch, view);
    note.assign(view);
    return button;
}

ExplanationParts explanationPartsOf(std::string_view explanation) {
    ExplanationParts parts;
    parts.button = explanationPartsOf(explanation, parts.note);
    return parts;
}

} // namespace drovan
