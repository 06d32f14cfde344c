#pragma once

#include "document/ChargeTable.h"
#include "document/Currency.h"
#include "entry/Explanation.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

// The rules the Add and Change dialogs share: what leaving a field does to its text, how the
// explanation is made from the type and the note, which charges are duplicates, and the periodic
// check that colours the fields and decides whether the charge can be confirmed.
//
// Numbers typed by the user are read with the locale's decimal separator, passed in; a text that
// is not a number reads as 0 and so fails its range test.

// The amount range of a charge, inclusive.
inline constexpr Currency kLowestAmount = Currency::fromWhole(0, 1);
inline constexpr Currency kHighestAmount = Currency::fromWhole(99'999'999'999, 99);

// Leaving the collection district, the jurisdiction, the name or the note: trimmed, every comma
// removed (no field may split a charge file line), trimmed again.
std::string CleanEntryText(std::string_view text);
// The same into `out`, whose room is used again: an import cleans every cell of its file.
void CleanEntryText(std::string_view text, std::string &out);

// Leaving the folio number: the decimals completed to three, the digits kept and laid into the
// pattern of the jurisdiction named by the first three characters of its text. An empty or blank
// folio stays empty.
std::string NormaliseFolioEntry(std::string_view folio, std::string_view jurisdiction);

struct AmountEntry {
    std::string text;
    bool inRange = false;
    friend bool operator==(const AmountEntry &, const AmountEntry &) = default;
};

// Leaving the amount: an amount in range shows exactly two decimals ("1234.50"); one out of
// range, or no number at all, shows its value in general form ("0", "100000000000") and is not
// in range.
AmountEntry NormaliseAmountEntry(std::string_view text, std::string_view decimalSep);

// The amount as a charge stores it: the text read as a currency value, 0 when it is not one.
Currency AmountOfEntry(std::string_view text, std::string_view decimalSep);

// The range test both dialogs apply to the amount a charge would store.
bool AmountInRange(Currency amount);

// The folio test of the Add dialog's check, for a folio that is not empty: false where the dialog
// shows it red (it reads as a number below 0.0001, with the folio's own point).
bool FolioReadsAsFolio(std::string_view folio);

// 11 for Garbage, 13 for Sewer and Water, 19 for Other: every typed explanation fits in 19.
std::size_t ExplanationNoteLimit(ExplanationType type);

// The note exactly as given followed by a blank and the type's word; the note alone for Other.
std::string ComposeExplanation(ExplanationType type, std::string_view note);
// The same into `out`, whose room is used again.
void ComposeExplanation(ExplanationType type, std::string_view note, std::string &out);

struct ExplanationSelection {
    std::size_t noteLimit = 0;
    std::string note;
    std::string explanation;
    friend bool operator==(const ExplanationSelection &, const ExplanationSelection &) = default;
};

// Picking a type: the note is cut to the type's limit and trimmed, and the explanation follows.
// What was cut is gone, also when a longer limit is picked afterwards.
ExplanationSelection SelectExplanationType(ExplanationType type, std::string_view note);

// The folio in the assessment authority's form: its digits, zero-filled on the left to 18 and cut
// to their last 18.
std::string BcAssessmentFolio(std::string_view folio);

// The whole jurisdiction rows paired with the collection district named by the first two
// characters of the text, in pair-list order; empty for any other text.
std::vector<std::string_view>
JurisdictionsOfCollectionDistrict(std::string_view collectionDistrict);

// Rows whose jurisdiction, folio number and explanation equal the given ones exactly. The table's
// current row is left where it was.
std::size_t CountMatchingCharges(const ChargeTable &table, std::string_view jurisdictionCode,
                                 std::string_view folioNumber, std::string_view explanation);

enum class FieldColour { White, Yellow, Red, Silver };

// The texts of the charge being edited. `explanation` is the explanation as the dialog shows it.
struct ChargeEntry {
    std::string collectionDistrict;
    std::string jurisdiction;
    std::string folioNumber;
    std::string name;
    std::string amount;
    ExplanationType type = ExplanationType::Garbage;
    std::string note;
    std::string explanation;
};

// The charge an Add stores: the jurisdiction's first three characters (its code), the folio
// number and name as shown, the amount read as a currency value (0 when it is not a number), the
// explanation and note without leading and trailing blanks, and the type's stored name.
ChargeRecord ChargeOfEntry(const ChargeEntry &entry, std::string_view decimalSep);

// The current charge after a Change: its jurisdiction and folio number stay as they are; the
// name, amount, explanation, note and type are the entry's, as an Add stores them.
ChargeRecord ChangedCharge(const ChargeRecord &current, const ChargeEntry &entry,
                           std::string_view decimalSep);

// What the Add dialog's lists hold at the moment of the check.
struct AddEntryLists {
    bool filterByCollectionDistrict = false;
    std::vector<std::string> collectionDistricts;
    std::vector<std::string> jurisdictions;
};

// One run of the Add dialog's check. The collection district's colour is set only while the
// jurisdictions are filtered by it; otherwise it keeps the silver of a field not in use.
struct AddEntryVerdict {
    std::optional<FieldColour> collectionDistrict;
    FieldColour jurisdiction = FieldColour::White;
    FieldColour folioNumber = FieldColour::White;
    FieldColour name = FieldColour::White;
    FieldColour amount = FieldColour::White;
    FieldColour note = FieldColour::White;
    bool amountInvalidShown = false;
    bool mustEnterExplanationShown = false;
    bool duplicateShown = false;
    std::string mask;     // the jurisdiction's folio pattern, or empty
    std::string folioBca; // the assessment authority hint, or empty
    bool ready = false;
    friend bool operator==(const AddEntryVerdict &, const AddEntryVerdict &) = default;
};

AddEntryVerdict CheckAddEntry(const ChargeEntry &entry, const AddEntryLists &lists,
                              const ChargeTable &table, std::string_view decimalSep);

// The charge as it was when the Change dialog opened.
struct ChangeOpening {
    std::string jurisdiction;
    std::string folioNumber;
    std::string explanation;
    Currency amount;
};

// One run of the Change dialog's check. An empty member is one this run leaves as the previous
// run left it: with the unchanged charge's twin in the table, the first duplicate warning and
// the note's colour.
struct ChangeEntryVerdict {
    FieldColour name = FieldColour::White;
    FieldColour amount = FieldColour::White;
    std::optional<FieldColour> note;
    bool amountInvalidShown = false;
    bool mustEnterExplanationShown = false;
    std::optional<bool> duplicateShown;
    bool duplicate2Shown = false;
    std::size_t matchCount = 0;
    bool ready = false;
    friend bool operator==(const ChangeEntryVerdict &, const ChangeEntryVerdict &) = default;
};

// What the Change dialog shows, when it opens, for the charge's collection district and
// jurisdiction, neither of which it edits.
struct ShownField {
    std::string text;
    FieldColour colour = FieldColour::Silver;
    friend bool operator==(const ShownField &, const ShownField &) = default;
};
struct ChargeLocation {
    ShownField collectionDistrict;
    ShownField jurisdiction;
    friend bool operator==(const ChargeLocation &, const ChargeLocation &) = default;
};

// The collection district row paired with the jurisdiction code, silver, or "Unavailable" in red;
// the whole jurisdiction row, silver, or the code as stored: red when empty or when it reads
// outside 1 to 999, else yellow.
ChargeLocation LocateChargeForChange(std::string_view jurisdiction, std::string_view decimalSep);

ChangeEntryVerdict CheckChangeEntry(const ChargeEntry &entry, const ChangeOpening &opening,
                                    const ChargeTable &table, std::string_view decimalSep);

} // namespace drovan
