/*
 * Checks reading and writing the add-charge preferences through a SettingsStore.
 * readAddPreferences fills an AddPreferences from eight keys under kSettingsSection and falls back
 * to defaults for missing keys. writeAddPreferences writes the same eight keys in a fixed order.
 * MemorySettingsStore serves where only the values matter, and ScriptedSettingsStore records every
 * write and can refuse chosen keys, so that order and failure handling can be checked.
 */
#include "ScriptedSettingsStore.h"
#include "entry/AddPreferences.h"
#include "entry/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace drovan;

namespace {

using Writes = std::vector<std::pair<std::string, std::string>>;

// The helper returns void because gtest's ASSERT macros can only return from such a function. A
// failed write ends this helper, not the calling test, and the message names the key.
void store(SettingsStore &s, std::string_view key, std::string_view value) {
    ASSERT_TRUE(s.write(kSettingsSection, key, value)) << key;
}

} // namespace

TEST(AddPreferencesTest, AFirstRunReadsEveryDefault) {
    // An empty store makes every read fall back to its default.
    const MemorySettingsStore empty;
    const AddPreferences p = readAddPreferences(empty);
    EXPECT_FALSE(p.filterByCollectionDistrict);
    EXPECT_FALSE(p.prepopulateCollectionDistrict);
    EXPECT_EQ(p.collectionDistrict, "");
    EXPECT_FALSE(p.prepopulateJurisdiction);
    EXPECT_EQ(p.jurisdiction, "");
    EXPECT_FALSE(p.prepopulateExplanation);
    // The type's default is Other, not the Garbage a fresh collection writes.
    EXPECT_EQ(p.explanationType, ExplanationType::Other);
    EXPECT_EQ(p.explanationNote, "");
}

TEST(AddPreferencesTest, StoredValuesAreReadAsTheyStand) {
    MemorySettingsStore s;
    store(s, settings::Jurisdiction_Filter_By_CD, "YES");
    store(s, settings::PrepopulateCollectionDistrict, "YES");
    store(s, settings::CollectionDistrict, " 02 VICTORIA ");
    store(s, settings::PrepopulateJurisdiction, "YES");
    store(s, settings::Jurisdiction, "762 VICTORIA RURAL ");
    store(s, settings::PrepopulateExplanation, "YES");
    store(s, settings::ExplanationType, "Sewer");
    store(s, settings::ExplanationNote, " CART 2 ");
    // Aggregate order: filter flag, prefill-district flag, district, prefill-jurisdiction flag,
    // jurisdiction, prefill-explanation flag, type, note. Blanks around stored texts come back
    // untouched.
    const AddPreferences expected{
        true,      true, " 02 VICTORIA ", true, "762 VICTORIA RURAL ", true, ExplanationType::Sewer,
        " CART 2 "};
    EXPECT_EQ(readAddPreferences(s), expected);
}

// Only an exact YES sets a flag, and only an exact stored name selects a type. Lower case, mixed
// case, empty text and a trailing blank all read as false or as Other.
TEST(AddPreferencesTest, FlagsAndTypeAreReadExactly) {
    const struct {
        const char *flag;
        const char *type;
        bool on;
        ExplanationType expected;
    } cases[] = {
        {"YES", "Garbage", true, ExplanationType::Garbage},
        {"yes", "garbage", false, ExplanationType::Other},
        {"Yes", "Water", false, ExplanationType::Water},
        {"", "", false, ExplanationType::Other},
        {"YES ", "Sewer ", false, ExplanationType::Other},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " / " + c.type);
        MemorySettingsStore s;
        for (std::string_view key :
             {settings::Jurisdiction_Filter_By_CD, settings::PrepopulateCollectionDistrict,
              settings::PrepopulateJurisdiction, settings::PrepopulateExplanation})
            store(s, key, c.flag);
        store(s, settings::ExplanationType, c.type);
        const AddPreferences p = readAddPreferences(s);
        EXPECT_EQ(p.filterByCollectionDistrict, c.on);
        EXPECT_EQ(p.prepopulateCollectionDistrict, c.on);
        EXPECT_EQ(p.prepopulateJurisdiction, c.on);
        EXPECT_EQ(p.prepopulateExplanation, c.on);
        EXPECT_EQ(p.explanationType, c.expected);
    }
}

TEST(AddPreferencesTest, AnAddWritesTheEightKeysInOrder) {
    test::ScriptedSettingsStore s;
    // Each flag is written as YES or NO. Only the jurisdiction is trimmed, and the tab at its end
    // goes with the blanks.
    const AddPreferences p{true,
                           false,
                           " 02 VICTORIA ",
                           true,
                           "  761 VICTORIA RURAL \t",
                           false,
                           ExplanationType::Water,
                           " ROUTE 7 "};
    EXPECT_TRUE(writeAddPreferences(s, p));
    // The collection district and the note exactly as shown; the jurisdiction trimmed.
    const Writes expected = {
        {"Jurisdiction_Filter_By_CD", "YES"},
        {"PrepopulateCollectionDistrict", "NO"},
        {"CollectionDistrict", " 02 VICTORIA "},
        {"PrepopulateJurisdiction", "YES"},
        {"Jurisdiction", "761 VICTORIA RURAL"},
        {"PrepopulateExplanation", "NO"},
        {"ExplanationType", "Water"},
        {"ExplanationNote", " ROUTE 7 "},
    };
    EXPECT_EQ(s.writes, expected);
}

TEST(AddPreferencesTest, WhatIsWrittenReadsBack) {
    // Every type must survive a write and a read, so the name written and the name parsed must
    // agree for each one.
    for (const ExplanationType type : kAllExplanationTypes) {
        SCOPED_TRACE(std::string(storedNameOf(type)));
        MemorySettingsStore s;
        const AddPreferences p{
            false, true, "24 CENTRAL KOOTENAY", false, "707 NELSON RURAL", true, type, "CART 2"};
        ASSERT_TRUE(writeAddPreferences(s, p));
        EXPECT_EQ(readAddPreferences(s), p);
    }
}

TEST(AddPreferencesTest, ARefusedWriteIsReportedAndTheRestAreWritten) {
    test::ScriptedSettingsStore s;
    // The district key is the third write, and refusing it must not stop the five that follow.
    s.refused = {std::string(settings::CollectionDistrict)};
    EXPECT_FALSE(writeAddPreferences(s, AddPreferences{}));
    // The false result reports the refusal, yet all eight writes were still attempted.
    ASSERT_EQ(s.writes.size(), 8U);
    EXPECT_EQ(s.writes.back(), (std::pair<std::string, std::string>{"ExplanationNote", ""}));
    // A key written after the refused one is really stored, so the default type reads back as
    // Other.
    EXPECT_EQ(s.read(kSettingsSection, settings::ExplanationType, "absent"), "Other");
}
