#pragma once

#include <string>
#include <string_view>

namespace drovan {

// The four kinds of charge. A charge keeps its type as the stored name ("Garbage", ...) in the
// record and in the settings; the explanation ends with the type's upper-case word.
enum class ExplanationType { Garbage, Sewer, Water, Other };

std::string_view storedNameOf(ExplanationType type);
// "GARBAGE", "SEWER", "WATER"; empty for Other, whose explanation is the note alone.
std::string_view typeWordOf(ExplanationType type);
// Exact, case-sensitive: any text but "Garbage", "Sewer" or "Water" means Other.
ExplanationType explanationTypeOf(std::string_view storedName);

// The explanation type and note recovered from an explanation as written to a charge file.
struct ExplanationParts {
    std::string_view button; // "Garbage", "Sewer", "Water" or "Other"
    std::string note;

    friend bool operator==(const ExplanationParts &, const ExplanationParts &) = default;
};

// Looks for the upper-case type words in the order GARBAGE, SEWER, WATER (case-sensitive, so a
// note may change a charge's type on reloading). The explanation is trimmed first.
ExplanationParts explanationPartsOf(std::string_view explanation);

// The same into an existing note, reusing its storage (the reader calls it once per line).
std::string_view explanationPartsOf(std::string_view explanation, std::string &note);

} // namespace drovan
