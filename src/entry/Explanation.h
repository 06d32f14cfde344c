#pragma once

#include <string>
#include <string_view>

namespace drovan {

// The four explanation types. The charge dialogs offer them; the charge file keeps an
// explanation as the note followed by a blank and the type's upper-case word (Other has none).
enum class ExplanationType { Garbage, Sewer, Water, Other };

// Named apart from the type summary's list of names (document/ChargeViews.h): two inline
// variables of one name would be one variable to the linker.
inline constexpr ExplanationType kAllExplanationTypes[] = {
    ExplanationType::Garbage, ExplanationType::Sewer, ExplanationType::Water,
    ExplanationType::Other};

// The name stored in `Explanation_Button` and in the settings: "Garbage", "Sewer", "Water",
// "Other".
std::string_view storedNameOf(ExplanationType type);
// The upper-case word that ends an explanation: "GARBAGE", "SEWER", "WATER"; empty for Other.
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

// The same into an existing note.
std::string_view explanationPartsOf(std::string_view explanation, std::string &note);

// The same with the note as a view: of the explanation itself where the note is a part of it
// (nearly always), else of `scratch`. Costs no copy for the reader's million lines.
std::string_view explanationPartsOf(std::string_view explanation, std::string &scratch,
                                    std::string_view &note);

} // namespace drovan
