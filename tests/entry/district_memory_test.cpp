/*
 * Checks how a collection's district header is written to and read back from a settings store, and
 * how starting, loading and opening a new collection behave. ScriptedSettingsStore records each
 * write as a key and value in order and can refuse named keys, so tests can count writes and force
 * failures. MemorySettingsStore keeps what is written, so a remember can be followed by a recall.
 * CollectionDocument supplies the header that rememberDistrict saves and that recallDistrict
 * fills.
 */
#include "ScriptedSettingsStore.h"
#include "document/CollectionDocument.h"
#include "entry/DistrictMemory.h"
#include "entry/NewCollection.h"

#include <gtest/gtest.h>

using namespace drovan;
using drovan::test::ScriptedSettingsStore;

namespace {

using Writes = std::vector<std::pair<std::string, std::string>>;

TEST(DistrictMemoryTest, RemembersKindCodeAndNameInOrder) {
    ScriptedSettingsStore store;
    CollectionDocument doc;
    doc.setDistrict(DistrictKind::Municipality, "201", "CASTLEGAR ");
    doc.setTaxYear("2011");
    EXPECT_TRUE(rememberDistrict(store, doc.header()));
    // Three keys go out in order, Type before Code and Name. Type holds the code caption rather
    // than the kind, the name keeps its trailing space, and the tax year set above is not written.
    EXPECT_EQ(store.writes,
              (Writes{{"Type", "Municipality Code:"}, {"Code", "201"}, {"Name", "CASTLEGAR "}}));
}

// Each key is refused in turn. The result is false, yet three writes are still recorded, so a
// failed write does not stop the later ones.
TEST(DistrictMemoryTest, AnyRefusedWriteIsAFailureButAllThreeAreTried) {
    for (const char *refused : {"Type", "Code", "Name"}) {
        SCOPED_TRACE(refused);
        ScriptedSettingsStore store;
        store.refused = {refused};
        CollectionDocument doc;
        doc.setDistrict(DistrictKind::RegionalDistrict, "07", "CENTRAL OKANAGAN");
        EXPECT_FALSE(rememberDistrict(store, doc.header()));
        EXPECT_EQ(store.writes.size(), 3u);
    }
}

TEST(DistrictMemoryTest, RecallsTheLastSavedDistrictOrTheFirstRunDefaults) {
    MemorySettingsStore store;
    CollectionDocument first;
    recallDistrict(store, first);
    // An empty store leaves every header field at its default.
    EXPECT_EQ(first.header(), CollectionHeader{});

    CollectionDocument saved;
    saved.setDistrict(DistrictKind::Municipality, "201", "CASTLEGAR ");
    ASSERT_TRUE(rememberDistrict(store, saved.header()));
    CollectionDocument next;
    recallDistrict(store, next);
    EXPECT_EQ(next.header().codeCaption, "Municipality Code:");
    EXPECT_EQ(next.header().nameCaption, "Municipality Name:");
    EXPECT_EQ(next.header().code, "201");
    EXPECT_EQ(next.header().name, "CASTLEGAR ");
    // The tax year is not remembered.
    EXPECT_EQ(next.header().taxYear, "CCYY");
}

// A Type caption that matches no kind is kept word for word as the code caption, while the name
// caption and the kind fall back to Municipality.
TEST(DistrictMemoryTest, AnUnknownRememberedCaptionMeansAMunicipality) {
    MemorySettingsStore store;
    ASSERT_TRUE(store.write(kSettingsSection, settings::Type, "Something else:"));
    CollectionDocument doc;
    recallDistrict(store, doc);
    EXPECT_EQ(doc.header().codeCaption, "Something else:");
    EXPECT_EQ(doc.header().nameCaption, "Municipality Name:");
    EXPECT_EQ(doc.header().kind(), DistrictKind::Municipality);
}

TEST(NewCollectionTest, StartNewClearsTheEntriesAndOpensOnlyWithADistrict) {
    struct Case {
        const char *code;
        Date today;
        bool opens;
        const char *taxYear;
    };
    // The cases show the tax year turning on 1 April: 2012-03-31 still opens 2011 and 2012-04-01
    // opens 2012. A code of "00" refuses to open and leaves the "CCYY" default.
    const Case cases[] = {
        {"00", Date{2011, 6, 15}, false, "CCYY"},
        {"07", Date{2011, 6, 15}, true, "2011"},
        {"07", Date{2012, 3, 31}, true, "2011"},
        {"", Date{2012, 4, 1}, true, "2012"}, // only "00" means no district
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ScriptedSettingsStore store;
        CollectionDocument doc;
        doc.setDistrict(DistrictKind::RegionalDistrict, c.code, "CENTRAL OKANAGAN");
        EXPECT_TRUE(startNewCollection(store, doc));
        EXPECT_EQ(store.writes.size(), 8u);
        EXPECT_EQ(doc.statusText(), "New charge file");
        EXPECT_TRUE(doc.total().isZero());
        // Marking unsaved here lets the check after opening prove that openNewCollection clears
        // the flag, which it does even when it refuses to open.
        doc.markUnsaved(); // as the district dialog may
        EXPECT_EQ(openNewCollection(doc, c.today), c.opens);
        EXPECT_EQ(doc.header().taxYear, c.taxYear);
        EXPECT_FALSE(doc.hasUnsavedChanges());
    }
}

TEST(NewCollectionTest, ARefusedSettingIsReportedAndTheStepsStillTaken) {
    ScriptedSettingsStore store;
    store.refused = {"ExplanationType"};
    CollectionDocument doc;
    // With one key refused, startNewCollection and startLoad both report false. Each still makes
    // its eight writes, 16 in all, and the status text is set anyway.
    EXPECT_FALSE(startNewCollection(store, doc));
    EXPECT_EQ(doc.statusText(), "New charge file");
    CollectionDocument loading;
    EXPECT_FALSE(startLoad(store, loading));
    EXPECT_EQ(store.writes.size(), 16u);
}

} // namespace
