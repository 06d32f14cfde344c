/*
 * Tests checkSubmissionStart, which sets one flag each for a missing district code, a missing year
 * and no charge rows, and canProceed, which is true only when no flag is set.
 */
#include "submission/StartCheck.h"

#include <gtest/gtest.h>

#include <cstddef>

using namespace drovan;

namespace {

struct StartCase {
    const char *name;
    const char *code;
    const char *year;
    std::size_t charges;
    StartCheck expected;
};

TEST(StartCheckTest, EachTestSetsItsOwnFlag) {
    // Code and year are compared after trimming blanks, tabs and line breaks. The code counts as
    // missing when empty or exactly "00", while "0" and "000" pass. The year counts as missing
    // when empty or "CCYY", matched case-sensitively. Zero rows set noDebt.
    const StartCase cases[] = {
        {"all present", "21", "2011", 3, {false, false, false}},
        {"code 00", "00", "2011", 1, {true, false, false}},
        {"code 00 with blanks around it", "  00 ", "2011", 1, {true, false, false}},
        {"code 00 with a tab and a line break", "\t00\r\n", "2011", 1, {true, false, false}},
        {"code 0 is a code", "0", "2011", 1, {false, false, false}},
        {"code 000 is a code", "000", "2011", 1, {false, false, false}},
        {"empty code", "", "2011", 1, {true, false, false}},
        {"blank code", "   ", "2011", 1, {true, false, false}},
        {"year CCYY", "21", "CCYY", 1, {false, true, false}},
        {"year CCYY with blanks", "21", " CCYY ", 1, {false, true, false}},
        {"lower-case ccyy is a year as far as the check goes",
         "21",
         "ccyy",
         1,
         {false, false, false}},
        {"empty year", "21", "", 1, {false, true, false}},
        {"no rows", "21", "2011", 0, {false, false, true}},
        {"all three", "00", "CCYY", 0, {true, true, true}},
    };
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.name);
        const StartCheck check = checkSubmissionStart(c.code, c.year, c.charges);
        EXPECT_EQ(check.codeMissing, c.expected.codeMissing);
        EXPECT_EQ(check.yearMissing, c.expected.yearMissing);
        EXPECT_EQ(check.noDebt, c.expected.noDebt);
        // For every case, canProceed must agree with the three expected flags.
        EXPECT_EQ(check.canProceed(),
                  !c.expected.codeMissing && !c.expected.yearMissing && !c.expected.noDebt);
    }
}

TEST(StartCheckTest, ProceedsOnlyWithNoFlag) {
    EXPECT_TRUE(checkSubmissionStart("07", "2011", 1).canProceed());
    EXPECT_FALSE(checkSubmissionStart("07", "2011", 0).canProceed());
    EXPECT_FALSE(checkSubmissionStart("00", "2011", 1).canProceed());
    EXPECT_FALSE(checkSubmissionStart("07", "CCYY", 1).canProceed());
}

} // namespace
