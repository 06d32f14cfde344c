/*
 * Implements the entry rules of the Add and Change dialogs. Typed numbers are compared through a
 * private exact decimal reader rather than floating point, so range tests such as 1..999 hold
 * exactly at their bounds. CheckAddEntry and CheckChangeEntry each judge their own fields and the
 * duplicate test against the ChargeTable. Both then pass the name, amount and note to
 * checkNameAmountExplanation, threading one `ready` flag that any failing step clears. The amount
 * check and ChargeOfEntry both read the amount through AmountOfEntry, so what is checked is what
 * gets stored.
 */
#include "entry/ChargeRules.h"

#include "document/Text.h"
#include "reference/Folio.h"
#include "reference/ReferenceLists.h"

#include <algorithm>

namespace drovan {
namespace {

// A decimal number as typed, compared exactly: no rounding, however many digits it has.
struct Decimal {
    bool negative = false;
    // Stripping the leading zeros lets compareMagnitude order whole parts by length first.
    std::string_view whole;    // without leading zeros
    std::string_view fraction; // without trailing zeros
};

bool consume(std::string_view &text, std::string_view token) {
    // An empty separator matches nothing, so the text can then have no fraction part.
    if (token.empty() || !startsWith(text, token))
        return false;
    text.remove_prefix(token.size());
    return true;
}

// The digit run may be empty; it is removed from the front of the text either way.
std::string_view takeDigits(std::string_view &text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// The whole text as a number with the given decimal separator and no group separators, the
// grammar Currency::parse accepts: blanks around, a sign, digits with an optional fraction.
std::optional<Decimal> readDecimal(std::string_view text, std::string_view decimalSep) {
    // For example, "+007.50" with "." gives whole "7" and fraction "5". "5." is valid with no
    // fraction, while "." alone or "1,5" with "." reads as no number.
    text = trimView(text);
    Decimal d;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        d.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    d.whole = takeDigits(text);
    if (consume(text, decimalSep))
        d.fraction = takeDigits(text);
    // Rejected when there is no digit at all or when anything is left after the number.
    if ((d.whole.empty() && d.fraction.empty()) || !text.empty())
        return std::nullopt;
    while (!d.whole.empty() && d.whole.front() == '0')
        d.whole.remove_prefix(1);
    while (!d.fraction.empty() && d.fraction.back() == '0')
        d.fraction.remove_suffix(1);
    // Without this, "-0.00" would compare as below "0".
    if (d.whole.empty() && d.fraction.empty())
        d.negative = false; // -0 is 0
    return d;
}

// With leading zeros gone, a longer whole part is the larger one, so 999 is less than 1000; equal
// lengths then compare digit by digit as text.
int compareMagnitude(const Decimal &a, const Decimal &b) {
    if (a.whole.size() != b.whole.size())
        return a.whole.size() < b.whole.size() ? -1 : 1;
    if (const int c = a.whole.compare(b.whole); c != 0)
        return c < 0 ? -1 : 1;
    // Fractions without trailing zeros compare as texts: a missing digit is a zero.
    if (const int c = a.fraction.compare(b.fraction); c != 0)
        return c < 0 ? -1 : 1;
    return 0;
}

int compare(const Decimal &a, const Decimal &b) {
    // Opposite signs settle the order by sign alone; when both are negative the magnitude order is
    // reversed. Zero is never negative, so it sorts correctly against either sign.
    if (a.negative != b.negative)
        return a.negative ? -1 : 1;
    const int magnitude = compareMagnitude(a, b);
    return a.negative ? -magnitude : magnitude;
}

// The whole text read as a number lies in [low, high]; a text that is no number reads as 0.
// The bounds are written with a point.
bool readsWithin(std::string_view text, std::string_view decimalSep, std::string_view low,
                 std::string_view high) {
    // A text that is no number becomes Decimal{}, which is zero. The bounds are the valid literals
    // used in this file, so the dereferences hold. For example, "1000" fails 1..999 on length,
    // "12A" reads as 0 and fails, and " 5 " passes.
    const Decimal value = readDecimal(text, decimalSep).value_or(Decimal{});
    return compare(value, *readDecimal(low, ".")) >= 0 &&
           compare(value, *readDecimal(high, ".")) <= 0;
}

bool readsAtLeast(std::string_view text, std::string_view decimalSep, std::string_view low) {
    const Decimal value = readDecimal(text, decimalSep).value_or(Decimal{});
    return compare(value, *readDecimal(low, ".")) >= 0;
}

// Some entry of the list begins with the same `width` characters as the text.
bool listHasCode(const std::vector<std::string> &list, std::string_view text, std::size_t width) {
    const std::string_view code = leftChars(text, width);
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string &entry) { return leftChars(entry, width) == code; });
}

constexpr std::string_view kBcaPrefix = "( BC Assessment Authority Folio Format is: ";
constexpr std::string_view kBcaSuffix = " )";

// Steps shared by both checks: the name, the amount and the explanation. The note's colour is
// left alone where a duplicate was found, since the duplicate step decided it.
struct CommonVerdict {
    FieldColour name = FieldColour::White;
    FieldColour amount = FieldColour::White;
    std::optional<FieldColour> note;
    bool amountInvalidShown = false;
    bool mustEnterExplanationShown = false;
};

// `ready` is only ever cleared here, never set, so a failure from the caller's earlier steps
// stays.
CommonVerdict checkNameAmountExplanation(const ChargeEntry &entry, bool duplicateFound,
                                         std::string_view decimalSep, bool &ready) {
    CommonVerdict v;
    if (entry.name.empty()) {
        v.name = FieldColour::Yellow;
        ready = false;
    }

    // An empty amount is yellow, as missing; a value outside the range is red.
    if (entry.amount.empty()) {
        v.amount = FieldColour::Yellow;
        ready = false;
    } else if (!AmountInRange(AmountOfEntry(entry.amount, decimalSep))) {
        // Judged on the value the charge would store, so the check and the stored amount agree.
        v.amount = FieldColour::Red;
        v.amountInvalidShown = true;
        ready = false;
    }

    // Other with no note blocks the charge. Otherwise the note is white, or yellow as a warning
    // that leaves `ready` alone when a typed type has no note. When a duplicate was found, `note`
    // stays empty.
    if (entry.type == ExplanationType::Other && entry.note.empty()) {
        v.note = FieldColour::Red;
        v.mustEnterExplanationShown = true;
        ready = false;
    } else if (!duplicateFound) {
        v.note = entry.type == ExplanationType::Other || !entry.note.empty() ? FieldColour::White
                                                                             : FieldColour::Yellow;
    }
    return v;
}

} // namespace

std::string CleanEntryText(std::string_view text) {
    std::string cleaned;
    CleanEntryText(text, cleaned);
    return cleaned;
}

// For example, "  a, b ,  " trims to "a, b ,", loses its commas to become "a b ", and trims to "a
// b".
void CleanEntryText(std::string_view text, std::string &out) {
    const std::string_view trimmed = trimView(text);
    out.assign(trimmed);
    // Most texts hold no comma: then trimming was all there was to do.
    if (trimmed.find(',') == std::string_view::npos)
        return;
    out.erase(std::remove(out.begin(), out.end(), ','), out.end());
    const std::string_view kept = trimView(out);
    // The tail is erased before the head, because erasing the head first would shift the tail and
    // make the computed offset wrong.
    if (kept.size() != out.size()) {
        const std::size_t from = static_cast<std::size_t>(kept.data() - out.data());
        out.erase(from + kept.size());
        out.erase(0, from);
    }
}

std::string NormaliseFolioEntry(std::string_view folio, std::string_view jurisdiction) {
    std::string text = trim(folio);
    if (text.empty())
        return text;
    // Unlike the reader's completion, a point at the end gets all three decimals.
    const std::size_t point = text.find('.');
    // For example, "123.4" becomes "123.400"; a folio with no point is left as it is.
    if (point != std::string::npos) {
        const std::size_t decimals = text.size() - point - 1;
        if (decimals < 3)
            text.append(3 - decimals, '0');
    }
    return FolioDisplay(leftChars(jurisdiction, 3), DigitsOnly(text));
}

bool AmountInRange(Currency amount) {
    // Written with < only: the amount is in range when it is neither below the lowest nor above
    // the highest, with both bounds included.
    return !(amount < kLowestAmount) && !(kHighestAmount < amount);
}

bool FolioReadsAsFolio(std::string_view folio) {
    // The folio's own point, whatever the locale: a comma locale must not read every folio as 0.
    return readsAtLeast(folio, ".", "0.0001");
}

Currency AmountOfEntry(std::string_view text, std::string_view decimalSep) {
    return Currency::parse(text, decimalSep).value_or(Currency{});
}

ChargeRecord ChargeOfEntry(const ChargeEntry &entry, std::string_view decimalSep) {
    return ChargeRecord{
        std::string(leftChars(entry.jurisdiction, 3)), entry.folioNumber,       entry.name,
        AmountOfEntry(entry.amount, decimalSep),       trim(entry.explanation), trim(entry.note),
        std::string(storedNameOf(entry.type))};
}

ChargeRecord ChangedCharge(const ChargeRecord &current, const ChargeEntry &entry,
                           std::string_view decimalSep) {
    // Built as an Add would build it, then given back the current key fields, so a Change never
    // moves a charge to another jurisdiction or folio.
    ChargeRecord changed = ChargeOfEntry(entry, decimalSep);
    changed.Jurisdiction = current.Jurisdiction;
    changed.Folio_Number = current.Folio_Number;
    return changed;
}

AmountEntry NormaliseAmountEntry(std::string_view text, std::string_view decimalSep) {
    // The text is trimmed before reading; the range alone chooses between the two display forms.
    const Currency amount = AmountOfEntry(trimView(text), decimalSep);
    if (!AmountInRange(amount))
        return AmountEntry{amount.toPlain(decimalSep), false};
    return AmountEntry{amount.toFixed2(decimalSep), true};
}

std::size_t ExplanationNoteLimit(ExplanationType type) {
    switch (type) {
    case ExplanationType::Garbage:
        return 11;
    case ExplanationType::Sewer:
    case ExplanationType::Water:
        return 13;
    case ExplanationType::Other:
        return 19;
    }
    // Reached only when the value matches none of the four enumerators.
    return 19;
}

std::string ComposeExplanation(ExplanationType type, std::string_view note) {
    std::string explanation;
    ComposeExplanation(type, note, explanation);
    return explanation;
}

void ComposeExplanation(ExplanationType type, std::string_view note, std::string &out) {
    out.assign(note);
    const std::string_view word = typeWordOf(type);
    // The blank is added only when the type has a word, so an empty word leaves no trailing blank.
    if (!word.empty()) {
        out += ' ';
        out += word;
    }
}

ExplanationSelection SelectExplanationType(ExplanationType type, std::string_view note) {
    ExplanationSelection selection;
    selection.noteLimit = ExplanationNoteLimit(type);
    // The note is cut before it is trimmed, so leading blanks count against the limit. For
    // example, with limit 11, "  ABCDEFGHIJKLM" becomes "  ABCDEFGHI" and then "ABCDEFGHI".
    selection.note = trim(leftChars(note, selection.noteLimit));
    selection.explanation = ComposeExplanation(type, selection.note);
    return selection;
}

std::string BcAssessmentFolio(std::string_view folio) {
    // For example, "123.456" gives the digits "123456", which become "000000000000123456"; with
    // more than 18 digits, only the last 18 are kept.
    const std::string padded = std::string(18, '0') + DigitsOnly(folio);
    return padded.substr(padded.size() - 18);
}

std::vector<std::string_view>
JurisdictionsOfCollectionDistrict(std::string_view collectionDistrict) {
    return jurisdictionsOfCollectionDistrict(collectionDistrict);
}

// Callers pass the code and the trimmed explanation, the same forms ChargeOfEntry stores, so a
// charge stored by an Add matches them.
std::size_t CountMatchingCharges(const ChargeTable &table, std::string_view jurisdictionCode,
                                 std::string_view folioNumber, std::string_view explanation) {
    // Reading by index never moves the table's current row.
    std::size_t count = 0;
    const std::size_t rows = table.rowCount();
    for (std::size_t i = 0; i < rows; ++i) {
        if (table.jurisdiction(i) == jurisdictionCode && table.folioNumber(i) == folioNumber &&
            table.explanation(i) == explanation)
            ++count;
    }
    return count;
}

AddEntryVerdict CheckAddEntry(const ChargeEntry &entry, const AddEntryLists &lists,
                              const ChargeTable &table, std::string_view decimalSep) {
    AddEntryVerdict v;
    bool ready = true;

    // An unlisted district that reads as 1..99 is only a warning; any other unlisted text blocks
    // the charge.
    if (lists.filterByCollectionDistrict) {
        if (entry.collectionDistrict.empty()) {
            v.collectionDistrict = FieldColour::Yellow;
            ready = false;
        } else if (listHasCode(lists.collectionDistricts, entry.collectionDistrict, 2)) {
            v.collectionDistrict = FieldColour::White;
        } else if (readsWithin(entry.collectionDistrict, decimalSep, "1", "99")) {
            v.collectionDistrict = FieldColour::Yellow;
        } else {
            v.collectionDistrict = FieldColour::Red;
            ready = false;
        }
    }

    if (entry.jurisdiction.empty()) {
        v.jurisdiction = FieldColour::Yellow;
        ready = false;
    } else if (listHasCode(lists.jurisdictions, entry.jurisdiction, 3)) {
        v.jurisdiction = FieldColour::White;
        std::string maskRow;
        // When no mask row is found, `mask` stays empty.
        if (FolioMaskFind(leftChars(entry.jurisdiction, 3), maskRow))
            v.mask = folioPatternOfMaskRow(maskRow);
    } else if (readsWithin(entry.jurisdiction, decimalSep, "1", "999")) {
        v.jurisdiction = FieldColour::Yellow;
    } else {
        v.jurisdiction = FieldColour::Red;
        ready = false;
    }

    if (entry.folioNumber.empty()) {
        v.folioNumber = FieldColour::Yellow;
        ready = false;
    } else if (!FolioReadsAsFolio(entry.folioNumber)) {
        v.folioNumber = FieldColour::Red;
        ready = false;
    } else {
        v.folioNumber = FieldColour::White;
        v.folioBca = std::string(kBcaPrefix) + BcAssessmentFolio(entry.folioNumber) +
                     std::string(kBcaSuffix);
    }

    bool duplicateFound = false;
    // The duplicate search runs only when every field so far is acceptable.
    if (ready) {
        duplicateFound = CountMatchingCharges(table, leftChars(entry.jurisdiction, 3),
                                              entry.folioNumber, trimView(entry.explanation)) > 0;
        if (duplicateFound) {
            v.duplicateShown = true;
            v.jurisdiction = FieldColour::Red;
            v.folioNumber = FieldColour::Red;
            v.note = FieldColour::Red;
            ready = false;
        }
    }

    // Called after the duplicate step, so duplicateFound keeps that step's red note.
    const CommonVerdict common =
        checkNameAmountExplanation(entry, duplicateFound, decimalSep, ready);
    v.name = common.name;
    v.amount = common.amount;
    if (common.note)
        v.note = *common.note;
    v.amountInvalidShown = common.amountInvalidShown;
    v.mustEnterExplanationShown = common.mustEnterExplanationShown;
    v.ready = ready;
    return v;
}

ChargeLocation LocateChargeForChange(std::string_view jurisdiction, std::string_view decimalSep) {
    ChargeLocation location;
    // The district comes from the first three characters, while the jurisdiction row is looked up
    // with the whole text.
    if (const auto district = collectionDistrictOfJurisdiction(leftChars(jurisdiction, 3)))
        location.collectionDistrict = ShownField{std::string(*district), FieldColour::Silver};
    else
        location.collectionDistrict = ShownField{"Unavailable", FieldColour::Red};

    if (jurisdiction.empty()) {
        location.jurisdiction = ShownField{{}, FieldColour::Red};
    } else if (const auto row = findByCode(ReferenceList::Jurisdiction, jurisdiction)) {
        location.jurisdiction = ShownField{std::string(*row), FieldColour::Silver};
    } else {
        location.jurisdiction =
            ShownField{std::string(jurisdiction), readsWithin(jurisdiction, decimalSep, "1", "999")
                                                      ? FieldColour::Yellow
                                                      : FieldColour::Red};
    }
    return location;
}

ChangeEntryVerdict CheckChangeEntry(const ChargeEntry &entry, const ChangeOpening &opening,
                                    const ChargeTable &table, std::string_view decimalSep) {
    ChangeEntryVerdict v;
    bool ready = true;
    const std::string_view jurisdictionCode = leftChars(entry.jurisdiction, 3);
    const std::string_view explanation = trimView(entry.explanation);
    // Counted on every run, whether or not the other fields pass.
    v.matchCount = CountMatchingCharges(table, jurisdictionCode, entry.folioNumber, explanation);

    bool duplicateFound = false;
    if (v.matchCount == 0) {
        v.duplicateShown = false;
        v.duplicate2Shown = false;
    } else if (jurisdictionCode == leftChars(opening.jurisdiction, 3) &&
               entry.folioNumber == opening.folioNumber &&
               explanation == trimView(opening.explanation)) {
        if (v.matchCount == 1) {
            // The charge found itself.
            v.duplicateShown = false;
            v.duplicate2Shown = false;
        } else {
            // A twin that was there before the dialog opened: a warning, not a block.
            v.duplicate2Shown = true;
            duplicateFound = true;
        }
    } else {
        // The entry now matches a different charge, which blocks the change.
        v.duplicateShown = true;
        v.duplicate2Shown = false;
        v.note = FieldColour::Red;
        duplicateFound = true;
        ready = false;
    }

    const CommonVerdict common =
        checkNameAmountExplanation(entry, duplicateFound, decimalSep, ready);
    v.name = common.name;
    v.amount = common.amount;
    // Assigned only when set, so the red from the branch above survives a common step that left
    // the note empty.
    if (common.note)
        v.note = common.note;
    v.amountInvalidShown = common.amountInvalidShown;
    v.mustEnterExplanationShown = common.mustEnterExplanationShown;
    v.ready = ready;
    return v;
}

} // namespace drovan
