/*
 * Checks how explanationPartsOf splits a charge explanation into a type name, as used for a
 * button, and the note left over, and how that split agrees with storedNameOf and typeWordOf.
 */
#include "entry/Explanation.h"

#include <gtest/gtest.h>

using drovan::explanationPartsOf;

namespace {

struct ExplanationCase {
    const char *explanation;
    const char *button;
    const char *note;
};

TEST(ExplanationTest, DerivesTypeAndNoteFromTheExplanation) {
    // The input is trimmed first, and only upper-case GARBAGE, SEWER and WATER count, even inside
    // words. They are tried in that order wherever they stand. The last occurrence is cut out and
    // the trimmed text on either side is joined by one space, while a word at the start leaves the
    // rest with its leading space. Anything else is Other, with the trimmed text as the note.
    const ExplanationCase cases[] = {
        {"BLUE BIN GARBAGE", "Garbage", "BLUE BIN"},
        {"GARBAGE", "Garbage", ""},
        {"SEWER", "Sewer", ""},
        {"WATER", "Water", ""},
        {"  BIN SEWER  ", "Sewer", "BIN"},
        {"RAINWATER TANK", "Water", "RAIN TANK"},
        {"GARBAGE PIT SEWER", "Garbage", " PIT SEWER"},
        {"WATER BIN GARBAGE", "Garbage", "WATER BIN"},
        {"SEWER LINE WATER", "Sewer", " LINE WATER"},
        {"GARBAGE BIN", "Garbage", " BIN"},
        {"OLD GARBAGE FEE", "Garbage", "OLD FEE"},
        {"OLD  GARBAGE  FEE", "Garbage", "OLD FEE"},
        {"BINGARBAGEFEE", "Garbage", "BIN FEE"},
        {"GARBAGE X GARBAGE", "Garbage", "GARBAGE X"},
        {"WATERWATER", "Water", "WATER"},
        {"garbage", "Other", "garbage"},
        {"Blue Bin Garbage", "Other", "Blue Bin Garbage"},
        {"LATE FEE", "Other", "LATE FEE"},
        {" LATE FEE ", "Other", "LATE FEE"},
        {"", "Other", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.explanation);
        const auto parts = explanationPartsOf(c.explanation);
        EXPECT_EQ(parts.button, c.button);
        EXPECT_EQ(parts.note, c.note);
    }
}

// The two-argument form returns the type name and overwrites the note it is given, setting it to
// an empty string when nothing is left.
TEST(ExplanationTest, ReusedNoteIsReplacedNotAppended) {
    std::string note = "LEFT OVER FROM THE LAST LINE";
    EXPECT_EQ(explanationPartsOf("BIN SEWER", note), "Sewer");
    EXPECT_EQ(note, "BIN");
    EXPECT_EQ(explanationPartsOf("SEWER", note), "Sewer");
    EXPECT_EQ(note, "");
    EXPECT_EQ(explanationPartsOf("OLD WATER FEE", note), "Water");
    EXPECT_EQ(note, "OLD FEE");
}

} // namespace

namespace {

TEST(ExplanationTypeTest, NamesAndWordsOfEachType) {
    const struct {
        drovan::ExplanationType type;
        const char *storedName;
        const char *word;
    } cases[] = {
        {drovan::ExplanationType::Garbage, "Garbage", "GARBAGE"},
        {drovan::ExplanationType::Sewer, "Sewer", "SEWER"},
        {drovan::ExplanationType::Water, "Water", "WATER"},
        {drovan::ExplanationType::Other, "Other", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.storedName);
        EXPECT_EQ(drovan::storedNameOf(c.type), c.storedName);
        EXPECT_EQ(drovan::typeWordOf(c.type), c.word);
        // An explanation built of a note and the word reads back as the same type and note.
        const std::string explanation =
            *c.word ? std::string("BLUE BIN ") + c.word : std::string("BLUE BIN");
        const drovan::ExplanationParts parts = drovan::explanationPartsOf(explanation);
        EXPECT_EQ(parts.button, c.storedName);
        EXPECT_EQ(parts.note, "BLUE BIN");
    }
}

} // namespace
