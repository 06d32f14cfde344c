/*
 * Checks the charge entry rules: cleaning entry text; normalising folios, amounts and
 * explanations; the lookups between collection districts and jurisdictions; counting matching
 * charges in a ChargeTable; and the verdicts that CheckAddEntry and CheckChangeEntry give the add
 * and change dialogs. A verdict holds an optional colour for each field, where nullopt leaves the
 * field as it was. It also holds flags for the warning labels, the folio mask with its BC
 * Assessment form, and whether the charge may be stored. ChargeOfEntry and ChangedCharge then turn
 * an accepted entry into the ChargeRecord that a table keeps.
 */
#include "entry/ChargeRules.h"

#include "document/Text.h"
#include "reference/ReferenceLists.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace drovan {

// Readable failures: a verdict prints as its colours, labels and flag.
std::ostream &operator<<(std::ostream &out, FieldColour colour) {
    // The colour's integer value indexes this array, so the names must follow the order of the
    // enumerators.
    constexpr const char *names[] = {"White", "Yellow", "Red", "Silver"};
    return out << names[static_cast<int>(colour)];
}

// An empty optional prints as untouched, which in a verdict means the check leaves that field's
// colour as it was.
template <typename T> std::ostream &operator<<(std::ostream &out, const std::optional<T> &value) {
    if (!value)
        return out << "(untouched)";
    return out << *value;
}

// gtest finds PrintTo by argument-dependent lookup in drovan and uses it to show a failing verdict
// field by field.
void PrintTo(const AddEntryVerdict &v, std::ostream *out) {
    *out << "{cd " << v.collectionDistrict << ", jur " << v.jurisdiction << ", folio "
         << v.folioNumber << ", name " << v.name << ", amount " << v.amount << ", note " << v.note
         << ", amountInvalid " << v.amountInvalidShown << ", mustEnter "
         << v.mustEnterExplanationShown << ", duplicate " << v.duplicateShown << ", mask '"
         << v.mask << "', bca '" << v.folioBca << "', ready " << v.ready << "}";
}

void PrintTo(const ChangeEntryVerdict &v, std::ostream *out) {
    *out << "{name " << v.name << ", amount " << v.amount << ", note " << v.note
         << ", amountInvalid " << v.amountInvalidShown << ", mustEnter "
         << v.mustEnterExplanationShown << ", duplicate " << v.duplicateShown << ", duplicate2 "
         << v.duplicate2Shown << ", matches " << v.matchCount << ", ready " << v.ready << "}";
}

} // namespace drovan

namespace {

using namespace drovan;
using FC = FieldColour;

TEST(ChargeRulesTest, CleanEntryTextTrimsAndDropsEveryComma) {
    struct Case {
        std::string text;
        std::string cleaned;
    };
    // Trimming removes control characters as well as blanks. Commas are dropped wherever they
    // stand, while doubled blanks inside the text and high bytes are kept.
    const Case cases[] = {
        {"ROUTE 7, CART 2", "ROUTE 7 CART 2"},
        {"  SMITH, JOHN  ", "SMITH JOHN"},
        // A comma at an end uncovers blanks that the second trim removes.
        {", 761 VICTORIA RURAL ,", "761 VICTORIA RURAL"},
        {"\t\x01SMITH\r\n", "SMITH"},
        {",,,", ""},
        {"", ""},
        {"A,,B", "AB"},
        {"A  B", "A  B"},
        {"\xC9LISE", "\xC9LISE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CleanEntryText(c.text), c.cleaned);
    }
}

TEST(ChargeRulesTest, NormaliseFolioEntryCompletesDecimalsAndLaysDigitsIntoTheMask) {
    struct Case {
        std::string folio;
        std::string jurisdiction;
        std::string normalised;
    };
    // Decimals are completed to three, then the digits are laid right-aligned into the
    // jurisdiction's mask, which has five integer digits for 761. So 123.4 becomes 00123.400, and
    // 12345 with no point fills the decimals as 00012.345. Extra digits fall off the left, and
    // letters and commas are dropped. A jurisdiction without a mask, empty or 700 here, gives
    // eighteen zero-padded digits instead. Dawson Creek's mask has six integer digits.
    const Case cases[] = {
        {"12345.6", "761 VICTORIA RURAL", "12345.600"},
        {"123.4", "761 VICTORIA RURAL", "00123.400"},
        {"12345.678", "761", "12345.678"},
        {"12345.67", "761", "12345.670"},
        // A point at the end gets all three decimals here (the reader's rule keeps it as is).
        {"12345.", "761", "12345.000"},
        {"12345", "761", "00012.345"},
        {"12345.6789", "761", "23456.789"},
        {"12A45.678", "761 VICTORIA RURAL", "01245.678"},
        {"12A45.678", "", "000000000001245678"},
        {"12A45.678", "700", "000000000001245678"},
        {"123456.7", "759 DAWSON CREEK RURAL", "123456.700"},
        {"1,234.5", "701", "01234.500"},
        {"  12345.6\t", "701", "12345.600"},
        {"", "701", ""},
        {" \t ", "701", ""},
        {"ABC", "701", "00000.000"},
        {".5", "701", "00000.500"},
        {"1.2.3", "701", "00000.123"},
        {"123456789012345678901", "", "456789012345678901"},
    };
    // Blank text stays empty, while text without digits fills the mask with zeros. With two points
    // no decimals are added, so 1.2.3 gives 00000.123.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folio + " / " + c.jurisdiction);
        EXPECT_EQ(NormaliseFolioEntry(c.folio, c.jurisdiction), c.normalised);
    }
}

TEST(ChargeRulesTest, NormaliseAmountEntryRoundsToCentsOrShowsTheValueOutOfRange) {
    struct Case {
        std::string text;
        std::string decimalSep;
        AmountEntry expected;
    };
    // The text is parsed with the given decimal separator and no group separator. In range, 0.01
    // to 99999999999.99, the text becomes the value at two decimals. Out of range it is the parsed
    // value unrounded, as 0.001 or -5, and unreadable text gives 0. The range is judged on the
    // four-place value: 99999999999.994 is out although its cents would be .99, and 0.00005 parses
    // to zero units and is out.
    const Case cases[] = {
        {"0", ".", {"0", false}},
        {"0.001", ".", {"0.001", false}},
        {"0.01", ".", {"0.01", true}},
        {"99999999999.99", ".", {"99999999999.99", true}},
        {"99999999999.994", ".", {"99999999999.994", false}},
        {"100000000000", ".", {"100000000000", false}},
        {"1234.5", ".", {"1234.50", true}},
        {"1.005", ".", {"1.00", true}},
        {"1.015", ".", {"1.02", true}},
        {"1.00005", ".", {"1.00", true}},
        {"  7 ", ".", {"7.00", true}},
        {"12,50", ".", {"0", false}},
        {"1,234.50", ".", {"0", false}},
        {"12,50", ",", {"12,50", true}},
        {"1234,5", ",", {"1234,50", true}},
        {"1.5", ",", {"0", false}},
        {"-5", ".", {"-5", false}},
        {"1e3", ".", {"0", false}},
        {"", ".", {"0", false}},
        {"ABC", ".", {"0", false}},
        {"$5", ".", {"0", false}},
        {"123456789012345678901234567890", ".", {"0", false}},
        // Rounded to four places first, a tie to the even digit: 0.00995 is 0.0100.
        {"0.00995", ".", {"0.01", true}},
        {"0.00005", ".", {"0", false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text + " with " + c.decimalSep);
        const AmountEntry entry = NormaliseAmountEntry(c.text, c.decimalSep);
        EXPECT_EQ(entry.text, c.expected.text);
        EXPECT_EQ(entry.inRange, c.expected.inRange);
    }
}

// For each type the limit, the stored name and the empty-note explanation must agree, and the
// stored name must read back as the same type.
TEST(ChargeRulesTest, TypesHaveTheirLimitsWordsAndStoredNames) {
    struct Case {
        ExplanationType type;
        std::size_t limit;
        std::string storedName;
        std::string emptyNoteExplanation;
    };
    // Each limit plus a blank and the type's word makes at most 19 characters: 11 + 1 + 7 for
    // GARBAGE and 13 + 1 + 5 for SEWER and WATER, while Other adds nothing to its 19.
    const Case cases[] = {
        {ExplanationType::Garbage, 11, "Garbage", " GARBAGE"},
        {ExplanationType::Sewer, 13, "Sewer", " SEWER"},
        {ExplanationType::Water, 13, "Water", " WATER"},
        {ExplanationType::Other, 19, "Other", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.storedName);
        EXPECT_EQ(ExplanationNoteLimit(c.type), c.limit);
        EXPECT_EQ(storedNameOf(c.type), c.storedName);
        EXPECT_EQ(explanationTypeOf(c.storedName), c.type);
        EXPECT_EQ(ComposeExplanation(c.type, ""), c.emptyNoteExplanation);
        // The longest note of each type makes an explanation of at most 19 characters.
        EXPECT_LE(ComposeExplanation(c.type, std::string(c.limit, 'X')).size(), 19u);
    }
    // explanationTypeOf matches only the exact stored names, so anything else falls back to Other.
    for (const char *other : {"", "garbage", "GARBAGE", "Garbage ", "Other", "Sewers"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(explanationTypeOf(other), ExplanationType::Other);
    }
}

TEST(ChargeRulesTest, ComposeExplanationTakesTheNoteExactlyAsTyped) {
    struct Case {
        ExplanationType type;
        std::string note;
        std::string explanation;
    };
    // The note is joined to a blank and the type's word without trimming, so its own blanks stay.
    // Other gives the note alone.
    const Case cases[] = {
        {ExplanationType::Garbage, "CART 2", "CART 2 GARBAGE"},
        {ExplanationType::Sewer, "", " SEWER"},
        {ExplanationType::Water, " METER ", " METER  WATER"},
        {ExplanationType::Other, "ROUTE 7", "ROUTE 7"},
        {ExplanationType::Other, "", ""},
        // No limit is applied here: a stored note longer than the limit is shown whole.
        {ExplanationType::Garbage, "A NOTE OF TWENTY CHS", "A NOTE OF TWENTY CHS GARBAGE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ComposeExplanation(c.type, c.note), c.explanation);
    }
}

TEST(ChargeRulesTest, SelectExplanationTypeCutsTheNoteToTheLimit) {
    struct Case {
        ExplanationType type;
        std::string note;
        ExplanationSelection expected;
    };
    const std::string nineteen = "ABCDEFGHIJKLMNOPQRS";
    // A selection holds the limit, the note cut to that limit and then trimmed, and the
    // explanation composed from the trimmed note.
    const Case cases[] = {
        {ExplanationType::Garbage, "ROUTE 7 CART 2", {11, "ROUTE 7 CAR", "ROUTE 7 CAR GARBAGE"}},
        {ExplanationType::Sewer, "ROUTE 7 CART 2", {13, "ROUTE 7 CART", "ROUTE 7 CART SEWER"}},
        {ExplanationType::Other, "ROUTE 7 CART 2", {19, "ROUTE 7 CART 2", "ROUTE 7 CART 2"}},
        {ExplanationType::Garbage, nineteen, {11, "ABCDEFGHIJK", "ABCDEFGHIJK GARBAGE"}},
        {ExplanationType::Water, nineteen, {13, "ABCDEFGHIJKLM", "ABCDEFGHIJKLM WATER"}},
        {ExplanationType::Garbage, "", {11, "", " GARBAGE"}},
        // Cut first, then trimmed: the blank before the cut point goes too.
        {ExplanationType::Garbage, "ROUTE 77   X", {11, "ROUTE 77", "ROUTE 77 GARBAGE"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(SelectExplanationType(c.type, c.note), c.expected);
    }
    // What Garbage cut is not brought back by Other.
    const ExplanationSelection garbage = SelectExplanationType(ExplanationType::Garbage, nineteen);
    EXPECT_EQ(SelectExplanationType(ExplanationType::Other, garbage.note).note, "ABCDEFGHIJK");
}

TEST(ChargeRulesTest, BcAssessmentFolioIsEighteenDigits) {
    struct Case {
        std::string folio;
        std::string bca;
    };
    // Only digits count, left-padded with zeros to eighteen. When there are more than eighteen,
    // the leftmost ones fall off, as with the twenty digits here.
    const Case cases[] = {
        {"12345.678", "000000000012345678"}, {"123456.789", "000000000123456789"},
        {"12A45.678", "000000000001245678"}, {"", "000000000000000000"},
        {"ABC", "000000000000000000"},       {"99123456789012345678", "123456789012345678"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folio);
        EXPECT_EQ(BcAssessmentFolio(c.folio), c.bca);
    }
}

TEST(ChargeRulesTest, JurisdictionsOfCollectionDistrictFollowThePairList) {
    using V = std::vector<std::string_view>;
    struct Case {
        std::string collectionDistrict;
        V jurisdictions;
    };
    // A district is matched by the code in its first two characters, so 02 and 02 VICTORIA give
    // the same rows, while 2 or a leading blank match nothing. The name after the code is not
    // compared: 09 SECHELT finds 746 though the list's 09 row reads COMOX VALLEY. Jurisdictions
    // come back in the pair list's order.
    const Case cases[] = {
        {"02 VICTORIA", {"761 VICTORIA RURAL", "762 VICTORIA RURAL"}},
        {"02", {"761 VICTORIA RURAL", "762 VICTORIA RURAL"}},
        {"24", {"707 NELSON RURAL"}},
        {"09 SECHELT", {"746 SECHELT RURAL"}},
        {"11",
         {"734 LOWER MAINLAND RURAL", "736 LOWER MAINLAND RURAL", "739 LOWER MAINLAND RURAL",
          "743 LOWER MAINLAND RURAL", "744 LOWER MAINLAND RURAL", "745 LOWER MAINLAND RURAL"}},
        {"99", {}},
        {"2", {}},
        {"", {}},
        {" 02", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.collectionDistrict);
        EXPECT_EQ(JurisdictionsOfCollectionDistrict(c.collectionDistrict), c.jurisdictions);
    }
}

// Builds a stored row the way an add would: the explanation composed and trimmed, the note kept as
// given and the type stored by its name. The fields are jurisdiction, folio, name, amount,
// explanation, note and type name.
ChargeRecord charge(std::string jurisdiction, std::string folio, std::string name, Currency amount,
                    std::string note, ExplanationType type) {
    return ChargeRecord{std::move(jurisdiction),
                        std::move(folio),
                        std::move(name),
                        amount,
                        trim(ComposeExplanation(type, note)),
                        std::move(note),
                        std::string(storedNameOf(type))};
}

// Five rows: row 1 differs from row 0 only in type, row 2 only in jurisdiction, and rows 3 and 4
// differ only in amount, so they match each other.
ChargeTable sampleTable() {
    ChargeTable table;
    table.append(charge("761", "12345.678", "SMITH JOHN", Currency::fromWhole(10), "CART 2",
                        ExplanationType::Garbage));
    table.append(charge("761", "12345.678", "SMITH JOHN", Currency::fromWhole(10), "CART 2",
                        ExplanationType::Sewer));
    table.append(charge("762", "12345.678", "SMITH JOHN", Currency::fromWhole(10), "CART 2",
                        ExplanationType::Garbage));
    table.append(charge("761", "00001.000", "BROWN ANNE", Currency::fromWhole(5), "",
                        ExplanationType::Water));
    table.append(charge("761", "00001.000", "BROWN ANNE", Currency::fromWhole(7), "",
                        ExplanationType::Water));
    return table;
}

TEST(ChargeRulesTest, CountMatchingChargesComparesJurisdictionFolioAndExplanationOnly) {
    ChargeTable table = sampleTable();
    // The current row is set so that the loop can check that counting leaves it alone.
    table.setCurrentRow(2);
    struct Case {
        const char *label;
        std::string jurisdiction;
        std::string folio;
        std::string explanation;
        std::size_t count;
    };
    // Texts are compared exactly as stored: the jurisdiction by its code, the folio with its three
    // decimals, and the explanation trimmed and case-sensitive.
    const Case cases[] = {
        {"one match", "761", "12345.678", "CART 2 GARBAGE", 1},
        // The type is part of the explanation: GARBAGE is not SEWER.
        {"type counts", "761", "12345.678", "CART 2 SEWER", 1},
        {"other jurisdiction", "762", "12345.678", "CART 2 GARBAGE", 1},
        // Name and amount differ between these two, and they still match.
        {"name and amount ignored", "761", "00001.000", "WATER", 2},
        {"case-sensitive", "761", "12345.678", "cart 2 garbage", 0},
        {"folio as shown", "761", "12345.6780", "CART 2 GARBAGE", 0},
        {"whole jurisdiction text", "761 VICTORIA RURAL", "12345.678", "CART 2 GARBAGE", 0},
        {"untrimmed explanation", "761", "12345.678", " CART 2 GARBAGE", 0},
        {"nothing", "", "", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(CountMatchingCharges(table, c.jurisdiction, c.folio, c.explanation), c.count);
        EXPECT_EQ(table.currentRow(), std::optional<std::size_t>(2));
    }
    // An empty table has no row to match.
    EXPECT_EQ(CountMatchingCharges(ChargeTable{}, "761", "12345.678", "CART 2 GARBAGE"), 0u);
}

// The reference rows carry trailing blanks, as the LocateChargeForChange cases show, so they are
// trimmed before being offered as the add lists.
const std::vector<std::string> kAllCollectionDistricts = [] {
    std::vector<std::string> rowsTrimmed;
    for (std::string_view row : rows(ReferenceList::CollectionDistrict))
        rowsTrimmed.push_back(trim(row));
    return rowsTrimmed;
}();

// The lists an add dialog works with: the district filter flag, every collection district, and
// Victoria's two jurisdictions.
AddEntryLists victoriaLists(bool filter) {
    return AddEntryLists{
        filter, kAllCollectionDistricts, {"761 VICTORIA RURAL", "762 VICTORIA RURAL"}};
}

// A charge that is ready to be added to the sample table.
ChargeEntry readyEntry() {
    // No sample row has a Water explanation, so this entry is not a duplicate.
    ChargeEntry e;
    e.collectionDistrict = "02 VICTORIA";
    e.jurisdiction = "761 VICTORIA RURAL";
    e.folioNumber = "12345.678";
    e.name = "SMITH JOHN";
    e.amount = "1234.50";
    e.type = ExplanationType::Water;
    e.note = "CART 2";
    e.explanation = ComposeExplanation(e.type, e.note);
    return e;
}

const std::string kBca12345678 = "( BC Assessment Authority Folio Format is: 000000000012345678 )";

// The verdict for readyEntry: the district white, the other colours left unset, the mask of
// jurisdiction 761 and the folio's eighteen-digit form.
AddEntryVerdict readyVerdict() {
    AddEntryVerdict v;
    v.collectionDistrict = FC::White;
    v.mask = "#####.###";
    v.folioBca = kBca12345678;
    v.ready = true;
    return v;
}

TEST(ChargeRulesTest, CheckAddEntryOnAnEmptyEntryShowsRequiredFieldsYellow) {
    ChargeEntry empty;
    // The explanation Garbage composes from an empty note.
    empty.explanation = " GARBAGE";
    AddEntryVerdict expected;
    expected.collectionDistrict = FC::Yellow;
    expected.jurisdiction = FC::Yellow;
    expected.folioNumber = FC::Yellow;
    expected.name = FC::Yellow;
    expected.amount = FC::Yellow;
    expected.note = FC::Yellow;
    expected.ready = false;
    // An empty entry gets no mask and no folio form.
    EXPECT_EQ(CheckAddEntry(empty, victoriaLists(true), sampleTable(), "."), expected);

    // Without the filter the collection district is left silver, whatever it holds.
    expected.collectionDistrict.reset();
    EXPECT_EQ(CheckAddEntry(empty, victoriaLists(false), sampleTable(), "."), expected);
    empty.collectionDistrict = "ABC";
    EXPECT_EQ(CheckAddEntry(empty, victoriaLists(false), sampleTable(), "."), expected);
}

TEST(ChargeRulesTest, CheckAddEntryAcceptsAReadyCharge) {
    EXPECT_EQ(CheckAddEntry(readyEntry(), victoriaLists(true), sampleTable(), "."), readyVerdict());
    // A comma locale reads the amount with its comma, the folio still with its point.
    ChargeEntry comma = readyEntry();
    comma.amount = "1234,50";
    EXPECT_EQ(CheckAddEntry(comma, victoriaLists(true), sampleTable(), ","), readyVerdict());
}

// One field changed from the ready charge, and the verdict that follows.
struct FieldCase {
    const char *label;
    void (*change)(ChargeEntry &);
    void (*expect)(AddEntryVerdict &);
    // Most cases read amounts with a point. The comma-locale cases also rewrite the amount, so
    // that only the field under test differs.
    std::string decimalSep = ".";
};

TEST(ChargeRulesTest, CheckAddEntryJudgesEachField) {
    // Each case makes one change to readyEntry and one to readyVerdict, and an empty expectation
    // means the change must not alter the verdict. Yellow alone does not block: an unlisted
    // district or jurisdiction, or Garbage without a note, stays ready. An empty name or amount
    // blocks, and so does each red here.
    const FieldCase cases[] = {
        {"district in list by its code", [](ChargeEntry &e) { e.collectionDistrict = "02"; },
         [](AddEntryVerdict &) {
         }},
        {"district 24 typed", [](ChargeEntry &e) { e.collectionDistrict = "24 ANY NAME"; },
         [](AddEntryVerdict &) {
         }},
        {"district not listed, in range", [](ChargeEntry &e) { e.collectionDistrict = "99"; },
         [](AddEntryVerdict &v) {
             // 99 is a district number in range but no listed code, so the field turns yellow and
             // the charge stays ready.
             v.collectionDistrict = FC::Yellow;
         }},
        // Only the first two characters are compared with the list.
        {"district 100 read as 10", [](ChargeEntry &e) { e.collectionDistrict = "100"; },
         [](AddEntryVerdict &) {
         }},
        {"district 999", [](ChargeEntry &e) { e.collectionDistrict = "999"; },
         [](AddEntryVerdict &v) {
             // 999, 0, ABC and 0.5 are not accepted district numbers, so the field is red and
             // blocks the charge.
             v.collectionDistrict = FC::Red;
             v.ready = false;
         }},
        {"district 0", [](ChargeEntry &e) { e.collectionDistrict = "0"; },
         [](AddEntryVerdict &v) {
             v.collectionDistrict = FC::Red;
             v.ready = false;
         }},
        {"district ABC", [](ChargeEntry &e) { e.collectionDistrict = "ABC"; },
         [](AddEntryVerdict &v) {
             v.collectionDistrict = FC::Red;
             v.ready = false;
         }},
        {"district 0.5", [](ChargeEntry &e) { e.collectionDistrict = "0.5"; },
         [](AddEntryVerdict &v) {
             v.collectionDistrict = FC::Red;
             v.ready = false;
         }},
        {"district 98,5 in a comma locale",
         [](ChargeEntry &e) {
             // The amount is also given with the locale's comma, so that only the district's
             // yellow remains.
             e.collectionDistrict = "98,5";
             e.amount = "1234,50";
         },
         [](AddEntryVerdict &v) { v.collectionDistrict = FC::Yellow; }, ","},
        {"jurisdiction by its code", [](ChargeEntry &e) { e.jurisdiction = "762"; },
         [](AddEntryVerdict &) {
         }},
        {"jurisdiction 123 not listed", [](ChargeEntry &e) { e.jurisdiction = "123"; },
         [](AddEntryVerdict &v) {
             // An unlisted jurisdiction of up to three digits turns yellow and loses its mask but
             // stays ready.
             v.jurisdiction = FC::Yellow;
             v.mask.clear();
         }},
        {"jurisdiction 999", [](ChargeEntry &e) { e.jurisdiction = "999"; },
         [](AddEntryVerdict &v) {
             v.jurisdiction = FC::Yellow;
             v.mask.clear();
         }},
        {"jurisdiction 1000", [](ChargeEntry &e) { e.jurisdiction = "1000"; },
         [](AddEntryVerdict &v) {
             // From 1000 up, or with anything but a bare number, the jurisdiction is red and
             // blocks the charge.
             v.jurisdiction = FC::Red;
             v.mask.clear();
             v.ready = false;
         }},
        {"jurisdiction ABC", [](ChargeEntry &e) { e.jurisdiction = "ABC"; },
         [](AddEntryVerdict &v) {
             v.jurisdiction = FC::Red;
             v.mask.clear();
             v.ready = false;
         }},
        {"jurisdiction 123 ABC", [](ChargeEntry &e) { e.jurisdiction = "123 ABC"; },
         [](AddEntryVerdict &v) {
             v.jurisdiction = FC::Red;
             v.mask.clear();
             v.ready = false;
         }},
        {"jurisdiction 1e2", [](ChargeEntry &e) { e.jurisdiction = "1e2"; },
         [](AddEntryVerdict &v) {
             v.jurisdiction = FC::Red;
             v.mask.clear();
             v.ready = false;
         }},
        {"folio of zeros", [](ChargeEntry &e) { e.folioNumber = "000000.000"; },
         [](AddEntryVerdict &v) {
             // A red folio also drops its BC Assessment form.
             v.folioNumber = FC::Red;
             v.folioBca.clear();
             v.ready = false;
         }},
        {"folio 12A45.678 while typed", [](ChargeEntry &e) { e.folioNumber = "12A45.678"; },
         [](AddEntryVerdict &v) {
             // A letter in the folio is red here, even though NormaliseFolioEntry strips letters.
             v.folioNumber = FC::Red;
             v.folioBca.clear();
             v.ready = false;
         }},
        {"folio with the least value", [](ChargeEntry &e) { e.folioNumber = "0.0001"; },
         [](AddEntryVerdict &v) {
             // 0.0001 is the smallest folio accepted, and its digits give eighteen places ending
             // in 1.
             v.folioBca = "( BC Assessment Authority Folio Format is: 000000000000000001 )";
         }},
        {"folio below the least value", [](ChargeEntry &e) { e.folioNumber = "0.00009"; },
         [](AddEntryVerdict &v) {
             // 0.00009 is below that least value and is refused.
             v.folioNumber = FC::Red;
             v.folioBca.clear();
             v.ready = false;
         }},
        {"folio with a point in a comma locale",
         [](ChargeEntry &e) {
             e.folioNumber = "00001.000";
             e.amount = "7,00";
         },
         [](AddEntryVerdict &v) {
             // In a comma locale the folio keeps its point and still gets its BC form.
             v.folioBca = "( BC Assessment Authority Folio Format is: 000000000000001000 )";
         },
         ","},
        {"no name", [](ChargeEntry &e) { e.name.clear(); },
         [](AddEntryVerdict &v) {
             v.name = FC::Yellow;
             v.ready = false;
         }},
        {"no amount", [](ChargeEntry &e) { e.amount.clear(); },
         [](AddEntryVerdict &v) {
             v.amount = FC::Yellow;
             v.ready = false;
         }},
        {"amount 0", [](ChargeEntry &e) { e.amount = "0"; },
         [](AddEntryVerdict &v) {
             // An amount outside 0.01 to 99999999999.99, or one that cannot be read with the
             // locale's separator, is red with the invalid label shown.
             v.amount = FC::Red;
             v.amountInvalidShown = true;
             v.ready = false;
         }},
        {"amount 0.001", [](ChargeEntry &e) { e.amount = "0.001"; },
         [](AddEntryVerdict &v) {
             v.amount = FC::Red;
             v.amountInvalidShown = true;
             v.ready = false;
         }},
        {"amount 0.01", [](ChargeEntry &e) { e.amount = "0.01"; },
         [](AddEntryVerdict &) {
         }},
        {"amount 99999999999.99", [](ChargeEntry &e) { e.amount = "99999999999.99"; },
         [](AddEntryVerdict &) {
         }},
        {"amount 100000000000", [](ChargeEntry &e) { e.amount = "100000000000"; },
         [](AddEntryVerdict &v) {
             v.amount = FC::Red;
             v.amountInvalidShown = true;
             v.ready = false;
         }},
        {"amount 12,50 with a point", [](ChargeEntry &e) { e.amount = "12,50"; },
         [](AddEntryVerdict &v) {
             v.amount = FC::Red;
             v.amountInvalidShown = true;
             v.ready = false;
         }},
        {"amount 1.5 with a comma", [](ChargeEntry &e) { e.amount = "1.5"; },
         [](AddEntryVerdict &v) {
             v.amount = FC::Red;
             v.amountInvalidShown = true;
             v.ready = false;
         },
         ","},
        {"Garbage with no note",
         [](ChargeEntry &e) {
             e.type = ExplanationType::Garbage;
             e.note.clear();
             e.explanation = " GARBAGE";
         },
         [](AddEntryVerdict &v) {
             // Garbage can stand without a note: the note turns yellow but the charge stays ready.
             v.note = FC::Yellow;
         }},
        {"Other with no note",
         [](ChargeEntry &e) {
             e.type = ExplanationType::Other;
             e.note.clear();
             e.explanation.clear();
         },
         [](AddEntryVerdict &v) {
             // Other has no word of its own, so an empty note leaves no explanation and blocks the
             // charge.
             v.note = FC::Red;
             v.mustEnterExplanationShown = true;
             v.ready = false;
         }},
        {"Other with a note",
         [](ChargeEntry &e) {
             e.type = ExplanationType::Other;
             e.explanation = e.note;
         },
         [](AddEntryVerdict &) {
         }},
    };
    // Each case starts from a fresh ready entry, a fresh ready verdict and a fresh sample table.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ChargeEntry entry = readyEntry();
        c.change(entry);
        AddEntryVerdict expected = readyVerdict();
        c.expect(expected);
        EXPECT_EQ(CheckAddEntry(entry, victoriaLists(true), sampleTable(), c.decimalSep), expected);
    }
}

TEST(ChargeRulesTest, CheckAddEntryRefusesADuplicate) {
    // Same jurisdiction, folio and explanation as the first sample row; another name and amount.
    ChargeEntry entry = readyEntry();
    // With Garbage the explanation is CART 2 GARBAGE, which matches row 0 once the jurisdiction
    // row is reduced to its code 761.
    entry.type = ExplanationType::Garbage;
    entry.explanation = ComposeExplanation(entry.type, entry.note);
    entry.name = "SOMEONE ELSE";
    entry.amount = "99";
    AddEntryVerdict expected = readyVerdict();
    // A duplicate turns the three matching fields red and shows the label.
    expected.duplicateShown = true;
    expected.jurisdiction = FC::Red;
    expected.folioNumber = FC::Red;
    expected.note = FC::Red;
    expected.ready = false;
    EXPECT_EQ(CheckAddEntry(entry, victoriaLists(true), sampleTable(), "."), expected);

    // The explanation is compared trimmed.
    entry.explanation = "  CART 2 GARBAGE ";
    EXPECT_EQ(CheckAddEntry(entry, victoriaLists(true), sampleTable(), "."), expected);

    // The duplicate step runs only for a charge still ready after the first three fields.
    entry.collectionDistrict = "ABC";
    // ABC makes the district red, so the match with row 0 leaves jurisdiction, folio and note
    // untouched.
    AddEntryVerdict skipped = readyVerdict();
    skipped.collectionDistrict = FC::Red;
    skipped.ready = false;
    EXPECT_EQ(CheckAddEntry(entry, victoriaLists(true), sampleTable(), "."), skipped);

    // Other with an empty note on a duplicate: the note stays red, the label shows.
    ChargeTable table;
    // The table's only row is what this Other entry would store.
    table.append(
        charge("761", "12345.678", "X", Currency::fromWhole(1), "", ExplanationType::Other));
    ChargeEntry other = readyEntry();
    other.type = ExplanationType::Other;
    other.note.clear();
    other.explanation.clear();
    AddEntryVerdict both = readyVerdict();
    both.duplicateShown = true;
    both.jurisdiction = FC::Red;
    both.folioNumber = FC::Red;
    both.note = FC::Red;
    both.mustEnterExplanationShown = true;
    both.ready = false;
    EXPECT_EQ(CheckAddEntry(other, victoriaLists(true), table, "."), both);
}

TEST(ChargeRulesTest, CheckAddEntryShowsTheMaskOfTheJurisdiction) {
    // Dawson Creek's mask has six integer digits, and with the filter off the district is left
    // unset.
    ChargeEntry entry = readyEntry();
    entry.jurisdiction = "759 DAWSON CREEK RURAL";
    entry.folioNumber = "123456.789";
    const AddEntryLists lists{false, kAllCollectionDistricts, {"759 DAWSON CREEK RURAL"}};
    const AddEntryVerdict v = CheckAddEntry(entry, lists, ChargeTable{}, ".");
    EXPECT_EQ(v.mask, "######.###");
    EXPECT_EQ(v.folioBca, "( BC Assessment Authority Folio Format is: 000000000123456789 )");
    EXPECT_EQ(v.collectionDistrict, std::nullopt);
    EXPECT_EQ(v.ready, true);
}

// Fills an entry as the change dialog shows a stored row: the caller gives the jurisdiction text,
// the amount is in plain form, and the type is read back from its stored name.
ChargeEntry changeEntryOf(const ChargeRecord &row, const std::string &shownJurisdiction) {
    ChargeEntry e;
    e.collectionDistrict = "02 VICTORIA";
    e.jurisdiction = shownJurisdiction;
    e.folioNumber = row.Folio_Number;
    e.name = row.Name;
    e.amount = row.Payment_Amount.toPlain();
    e.type = explanationTypeOf(row.Explanation_Button);
    e.note = row.Explanation_Note;
    e.explanation = row.Explanation;
    return e;
}

// The jurisdiction, folio, explanation and amount the row held when the change began.
ChangeOpening openingOf(const ChargeRecord &row) {
    return ChangeOpening{row.Jurisdiction, row.Folio_Number, row.Explanation, row.Payment_Amount};
}

// The verdict of a ready change: note white, the first warning hidden, and the given match count,
// with the name and amount colours left unset.
ChangeEntryVerdict readyChangeVerdict(std::size_t matches) {
    ChangeEntryVerdict v;
    v.note = FC::White;
    v.duplicateShown = false;
    v.matchCount = matches;
    v.ready = true;
    return v;
}

TEST(ChargeRulesTest, CheckChangeEntryCountsTheChargeItselfWhenUnchanged) {
    const ChargeTable table = sampleTable();
    const ChargeRecord row = table.row(0);
    const ChargeEntry entry = changeEntryOf(row, "761 VICTORIA RURAL");
    // Unchanged, row 0 matches itself once, and that one match is not a duplicate.
    EXPECT_EQ(CheckChangeEntry(entry, openingOf(row), table, "."), readyChangeVerdict(1));

    // A new name and amount change nothing about duplicates.
    ChargeEntry edited = entry;
    edited.name = "NEW OWNER";
    edited.amount = "12.50";
    EXPECT_EQ(CheckChangeEntry(edited, openingOf(row), table, "."), readyChangeVerdict(1));
}

TEST(ChargeRulesTest, CheckChangeEntryWithNoMatchHidesBothWarnings) {
    const ChargeTable table = sampleTable();
    const ChargeRecord row = table.row(0);
    ChargeEntry entry = changeEntryOf(row, "761 VICTORIA RURAL");
    // A new note makes an explanation that no row has, so the count is 0.
    entry.note = "CART 3";
    entry.explanation = ComposeExplanation(entry.type, entry.note);
    EXPECT_EQ(CheckChangeEntry(entry, openingOf(row), table, "."), readyChangeVerdict(0));
}

TEST(ChargeRulesTest, CheckChangeEntryWarnsOfAnIdenticalTwinWithoutBlocking) {
    const ChargeTable table = sampleTable();
    const ChargeRecord row = table.row(3); // rows 3 and 4 are twins
    const ChargeEntry entry = changeEntryOf(row, "761 VICTORIA RURAL");
    // Two matches for an unchanged explanation mean another row is identical, so the second label
    // warns, but the change stays ready.
    ChangeEntryVerdict expected = readyChangeVerdict(2);
    expected.duplicate2Shown = true;
    // The first warning and the note's colour stay as the previous run left them.
    expected.duplicateShown.reset();
    expected.note.reset();
    EXPECT_EQ(CheckChangeEntry(entry, openingOf(row), table, "."), expected);

    // The note's emptiness for Other is still judged.
    ChargeTable others;
    // Two identical Other rows with empty notes, so both the twin warning and the empty-note rule
    // apply.
    const ChargeRecord otherRow =
        charge("761", "00001.000", "A", Currency::fromWhole(1), "", ExplanationType::Other);
    others.append(otherRow);
    others.append(otherRow);
    ChangeEntryVerdict mustEnter = expected;
    mustEnter.note = FC::Red;
    mustEnter.mustEnterExplanationShown = true;
    mustEnter.ready = false;
    EXPECT_EQ(CheckChangeEntry(changeEntryOf(otherRow, "761"), openingOf(otherRow), others, "."),
              mustEnter);
}

TEST(ChargeRulesTest, CheckChangeEntryBlocksAChangedExplanationThatCollides) {
    const ChargeTable table = sampleTable();
    const ChargeRecord row = table.row(0); // CART 2 GARBAGE; row 1 is CART 2 SEWER
    ChargeEntry entry = changeEntryOf(row, "761 VICTORIA RURAL");
    // As Sewer, the explanation now matches row 1, a different charge, so this single match blocks
    // the change.
    entry.type = ExplanationType::Sewer;
    entry.explanation = ComposeExplanation(entry.type, entry.note);
    ChangeEntryVerdict expected = readyChangeVerdict(1);
    expected.duplicateShown = true;
    expected.duplicate2Shown = false;
    expected.note = FC::Red;
    expected.ready = false;
    EXPECT_EQ(CheckChangeEntry(entry, openingOf(row), table, "."), expected);

    // Editing it back removes the warning.
    entry.type = ExplanationType::Garbage;
    entry.explanation = ComposeExplanation(entry.type, entry.note);
    EXPECT_EQ(CheckChangeEntry(entry, openingOf(row), table, "."), readyChangeVerdict(1));
}

TEST(ChargeRulesTest, CheckChangeEntryJudgesNameAmountAndNote) {
    const ChargeTable table = sampleTable();
    const ChargeRecord row = table.row(0);
    ChargeEntry entry = changeEntryOf(row, "761 VICTORIA RURAL");
    // Name and amount are judged as in an add: an empty name is yellow and an amount past the
    // range is red.
    entry.name.clear();
    entry.amount = "100000000000";
    ChangeEntryVerdict expected = readyChangeVerdict(1);
    expected.name = FC::Yellow;
    expected.amount = FC::Red;
    expected.amountInvalidShown = true;
    expected.ready = false;
    EXPECT_EQ(CheckChangeEntry(entry, openingOf(row), table, "."), expected);

    entry = changeEntryOf(row, "761 VICTORIA RURAL");
    // Garbage with an empty note composes an explanation that trims to GARBAGE and matches no row,
    // so the count is 0 and only the note turns yellow.
    entry.note.clear();
    entry.explanation = ComposeExplanation(entry.type, entry.note);
    ChangeEntryVerdict emptyNote = readyChangeVerdict(0);
    emptyNote.note = FC::Yellow;
    EXPECT_EQ(CheckChangeEntry(entry, openingOf(row), table, "."), emptyNote);
}

TEST(ChargeRulesTest, ChecksSurviveHostileTexts) {
    ChargeEntry entry;
    // The zero bytes are appended as a string of three NULs, because a NUL inside the literal
    // would end the text when it is converted to std::string.
    const std::string junk = std::string(5000, 'X') + "\x01\x7F\xFF,\"" + std::string(3, '\0');
    entry.collectionDistrict = junk;
    entry.jurisdiction = junk;
    entry.folioNumber = junk;
    entry.name = junk;
    entry.amount = junk;
    entry.note = junk;
    entry.explanation = junk;
    entry.type = ExplanationType::Other;
    const AddEntryVerdict add = CheckAddEntry(entry, victoriaLists(true), sampleTable(), ".");
    EXPECT_EQ(add.ready, false);
    EXPECT_EQ(add.amount, FC::Red);
    EXPECT_EQ(add.folioNumber, FC::Red);
    // Even against an empty ChangeOpening, the junk entry must not be ready.
    const ChangeEntryVerdict change = CheckChangeEntry(entry, ChangeOpening{}, sampleTable(), ".");
    EXPECT_EQ(change.ready, false);
    EXPECT_EQ(NormaliseAmountEntry(junk, "."), (AmountEntry{"0", false}));
    // The junk holds no digits and its jurisdiction has no mask, so the folio is eighteen zeros.
    EXPECT_EQ(NormaliseFolioEntry(junk, junk), "000000000000000000");
}

TEST(ChargeRulesTest, LocateChargeForChangeFindsDistrictAndJurisdictionRows) {
    struct Case {
        std::string jurisdiction;
        ChargeLocation expected;
    };
    // The district row comes back untrimmed, with its trailing blanks.
    const std::string victoria = "02 VICTORIA" + std::string(32, ' ');
    // A listed jurisdiction code returns its whole row and its district's row, both silver, and
    // 746 brings the 09 row. An unlisted number is yellow, while empty text, letters and 0 are
    // red. In each of these cases the district shows a red Unavailable, and 76 matches no row.
    const Case cases[] = {
        {"761", {{victoria, FC::Silver}, {"761 VICTORIA RURAL", FC::Silver}}},
        {"746", {{"09 COMOX VALLEY", FC::Silver}, {"746 SECHELT RURAL", FC::Silver}}},
        {"123", {{"Unavailable", FC::Red}, {"123", FC::Yellow}}},
        {"", {{"Unavailable", FC::Red}, {"", FC::Red}}},
        {"ABC", {{"Unavailable", FC::Red}, {"ABC", FC::Red}}},
        {"0", {{"Unavailable", FC::Red}, {"0", FC::Red}}},
        // The jurisdiction row must begin with the whole stored text.
        {"76", {{"Unavailable", FC::Red}, {"76", FC::Yellow}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.jurisdiction);
        const ChargeLocation location = LocateChargeForChange(c.jurisdiction, ".");
        EXPECT_EQ(location.collectionDistrict.text, c.expected.collectionDistrict.text);
        EXPECT_EQ(location.collectionDistrict.colour, c.expected.collectionDistrict.colour);
        EXPECT_EQ(location.jurisdiction.text, c.expected.jurisdiction.text);
        EXPECT_EQ(location.jurisdiction.colour, c.expected.jurisdiction.colour);
    }
}

TEST(ChargeRulesTest, ChargeOfEntryIsTheChargeAnAddStores) {
    struct Case {
        const char *name;
        ChargeEntry entry;
        const char *decimalSep;
        ChargeRecord expected;
    };
    // A whole jurisdiction row stores its code, 761 or 701, while 12 is kept whole. The
    // explanation and note are trimmed, the folio and name are stored as shown, and an amount that
    // cannot be read with the locale's separator stores zero.
    const Case cases[] = {
        {"a whole jurisdiction row gives its code; explanation and note are trimmed",
         {"02 VICTORIA", "761 VICTORIA RURAL", "12345.678", "SMITH JOHN", "1234.50",
          ExplanationType::Garbage, " CART 2 ", " CART 2  GARBAGE "},
         ".",
         {"761", "12345.678", "SMITH JOHN", Currency::fromWhole(1234, 50), "CART 2  GARBAGE",
          "CART 2", "Garbage"}},
        {"an empty note leaves the type's word alone",
         {"", "761", "1", "X", "5", ExplanationType::Sewer, "", " SEWER"},
         ".",
         {"761", "1", "X", Currency::fromWhole(5), "SEWER", "", "Sewer"}},
        {"a jurisdiction shorter than a code is kept whole",
         {"", "12", "1.000", "X", "1", ExplanationType::Other, "NOTE", "NOTE"},
         ".",
         {"12", "1.000", "X", Currency::fromWhole(1), "NOTE", "NOTE", "Other"}},
        {"the folio and name stay exactly as shown",
         {"", "701 FERNIE RURAL", " 00123.400", " A, B ", "7", ExplanationType::Water, "W",
          "W WATER"},
         ".",
         {"701", " 00123.400", " A, B ", Currency::fromWhole(7), "W WATER", "W", "Water"}},
        {"the amount is read with the locale's separator",
         {"", "761", "1", "X", "1234,5", ExplanationType::Garbage, "", " GARBAGE"},
         ",",
         {"761", "1", "X", Currency::fromWhole(1234, 50), "GARBAGE", "", "Garbage"}},
        {"an amount that is no number stores 0",
         {"", "761", "1", "X", "12,50", ExplanationType::Garbage, "", " GARBAGE"},
         ".",
         {"761", "1", "X", Currency{}, "GARBAGE", "", "Garbage"}},
    };
    // The stored record must equal the expected one field by field, amount included.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChargeOfEntry(c.entry, c.decimalSep), c.expected);
    }
}

TEST(ChargeRulesTest, ChangedChargeKeepsJurisdictionAndFolio) {
    // Fields in order: jurisdiction, folio, name, amount, explanation, note and stored type name.
    const ChargeRecord current{
        "761",    "12345.678", "SMITH JOHN", Currency::fromWhole(10), "CART 2 GARBAGE",
        "CART 2", "Garbage"};
    // The dialog shows the whole jurisdiction row; the stored code stays as it was.
    const ChargeEntry entry{"02 VICTORIA", "761 VICTORIA RURAL",   "99999.999", "JONES ANN",
                            "12.50",       ExplanationType::Sewer, "CART 2 ",   "CART 2  SEWER "};
    // Jurisdiction and folio come from the current row even when the entry shows others. Name,
    // amount, the trimmed explanation and note, and the type all come from the entry.
    const ChargeRecord expected{
        "761",           "12345.678", "JONES ANN", Currency::fromWhole(12, 50),
        "CART 2  SEWER", "CART 2",    "Sewer"};
    EXPECT_EQ(ChangedCharge(current, entry, "."), expected);

    // A row read from a file without a jurisdiction keeps it empty.
    ChargeRecord bare = current;
    // An empty stored jurisdiction stays empty rather than taking the entry's code, while the
    // amount is still read from the entry.
    bare.Jurisdiction.clear();
    EXPECT_EQ(ChangedCharge(bare, entry, ".").Jurisdiction, "");
    EXPECT_EQ(ChangedCharge(bare, entry, ".").Payment_Amount, Currency::fromWhole(12, 50));
}

} // namespace
