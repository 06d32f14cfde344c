#include "reference/Folio.h"
#include "reference/FolioDisplayCache.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace drovan;

namespace {

TEST(FolioDisplayCacheTest, FolioDisplayCacheEqualsFolioDisplay) {
    const std::vector<std::string> codes = {"701",
                                            "723",
                                            "759",
                                            "760",
                                            "781",
                                            "700",
                                            "999",
                                            "70",
                                            "",
                                            " 70",
                                            std::string{'7', '\0', '1'},
                                            "ABC",
                                            "7011",
                                            " 759 "};
    const std::vector<std::string> digits = {
        "",     "5",   "12345678", "123456789", "000000000012345678000", "12345678901234567890",
        " 42 ", "12a4"};
    FolioDisplayCache cache;
    std::string out = "left over";
    // Twice over, so that the second round is served from what the first learnt.
    for (int round = 0; round < 2; ++round) {
        for (const auto &code : codes) {
            for (const auto &d : digits) {
                SCOPED_TRACE(::testing::PrintToString(code) + " " + d);
                cache.display(code, d, out);
                EXPECT_EQ(out, FolioDisplay(code, d));
            }
        }
    }
}

TEST(FolioDisplayCacheTest, DisplayFormShortcutEqualsTheFullFolioRule) {
    // The reader's full rule for a folio field.
    const auto fullRule = [](std::string_view code, std::string_view field) {
        const std::string completed = AddTrailingZeroes(field);
        return completed.empty() ? std::string() : FolioDisplay(code, DigitsOnly(completed));
    };
    const std::vector<std::string> codes = {"701", "759", "781", "700", "70", "", "7011", "ABC"};
    const std::vector<std::string> folios = {
        "12345.678", "123456.789",         "00012.345",   "1234.5678", "12345.67",  "12345.6789",
        "12345678",  "123456789012345678", "12.345.678",  "12345.",    "12a45.678", "",
        "12345,678", ".12345678",          "1234567.890", "12345.678 "};
    FolioDisplayCache cache;
    for (int round = 0; round < 2; ++round) {
        for (const auto &code : codes) {
            for (const auto &folio : folios) {
                SCOPED_TRACE(code + " " + folio);
                if (cache.isDisplayForm(code, folio)) {
                    EXPECT_EQ(fullRule(code, folio), folio);
                }
                // The look at all characters at once, in a buffer that may be read past the
                // folio (with a digit and a point after it), agrees with the look one by one.
                std::string padded = folio + "1.5";
                padded.resize(folio.size() + 64, '9');
                EXPECT_EQ(cache.isDisplayFormPadded(
                              code, std::string_view(padded).substr(0, folio.size())),
                          cache.isDisplayForm(code, folio));
            }
        }
    }
    // It does take the saved forms, or it would save nothing.
    EXPECT_TRUE(cache.isDisplayForm("701", "12345.678"));
    EXPECT_TRUE(cache.isDisplayForm("759", "123456.789"));
    EXPECT_FALSE(cache.isDisplayForm("759", "12345.678"));
    EXPECT_FALSE(cache.isDisplayForm("700", "123456789012345678")); // completion would add .000
}

} // namespace
