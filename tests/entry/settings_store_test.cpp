/*
 * Checks resetEntrySettings and isFlagOn against an in-memory store and a scripted store, whose
 * refused list names keys to turn down and whose writes list records every write asked of it. The
 * reset writes eight entry keys to the settings section in a fixed order and leaves other keys
 * there alone. When one write is refused, it still goes on through the list and reports false.
 */
#include "ScriptedSettingsStore.h"
#include "entry/SettingsStore.h"

#include <gtest/gtest.h>

using namespace drovan;

TEST(SettingsStoreTest, ResetEntrySettingsWritesTheFreshCollectionValues) {
    MemorySettingsStore store;
    ASSERT_TRUE(store.write(kSettingsSection, settings::Jurisdiction, "761 VICTORIA RURAL"));
    ASSERT_TRUE(store.write(kSettingsSection, settings::Code, "27"));
    EXPECT_TRUE(resetEntrySettings(store));
    const std::pair<std::string_view, std::string_view> expected[] = {
        {settings::Jurisdiction_Filter_By_CD, "NO"},
        {settings::PrepopulateCollectionDistrict, "NO"},
        {settings::CollectionDistrict, ""},
        {settings::PrepopulateJurisdiction, "NO"},
        {settings::Jurisdiction, ""},
        {settings::PrepopulateExplanation, "NO"},
        {settings::ExplanationType, "Garbage"},
        {settings::ExplanationNote, ""},
    };
    // Reading with the default "absent" tells a key written with an empty value apart from one
    // never written.
    for (const auto &[key, value] : expected)
        EXPECT_EQ(store.read(kSettingsSection, key, "absent"), value) << key;
    // The district identity is not an entry setting.
    EXPECT_EQ(store.read(kSettingsSection, settings::Code, "00"), "27");
}

TEST(SettingsStoreTest, FlagsAreOnOnlyForUpperCaseYes) {
    EXPECT_TRUE(isFlagOn("YES"));
    // Only the exact upper-case text counts: there is no case folding and no trimming, so "YES "
    // with a trailing blank is off.
    for (const char *off : {"yes", "Yes", "", "NO", "YES "})
        EXPECT_FALSE(isFlagOn(off)) << off;
}

TEST(SettingsStoreTest, ResetEntrySettingsReportsARefusedWriteAndStillWritesTheRest) {
    test::ScriptedSettingsStore store;
    store.refused = {std::string(settings::PrepopulateJurisdiction)};
    EXPECT_FALSE(resetEntrySettings(store));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Jurisdiction_Filter_By_CD", "NO"},
        {"PrepopulateCollectionDistrict", "NO"},
        {"CollectionDistrict", ""},
        {"PrepopulateJurisdiction", "NO"},
        {"Jurisdiction", ""},
        {"PrepopulateExplanation", "NO"},
        {"ExplanationType", "Garbage"},
        {"ExplanationNote", ""},
    };
    // The log holds all eight attempts in order, the refused one included, and the read after it
    // shows that later writes were still stored.
    EXPECT_EQ(store.writes, expected);
    EXPECT_EQ(store.read(kSettingsSection, settings::ExplanationType, "absent"), "Garbage");
}
