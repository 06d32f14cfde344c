/*
 * Moves the Add dialog's eight preferences between an AddPreferences value and one section of the
 * settings store, one key per member. Reading gives each key its own fallback, so a missing key
 * yields the member's default. Writing sends all eight pairs in a single writeAll call, and its
 * result is the function's result.
 */
#include "entry/AddPreferences.h"

#include "document/Text.h"
#include "entry/SettingsStore.h"

namespace drovan {

AddPreferences readAddPreferences(const SettingsStore &store) {
    using namespace settings;
    // Binds the section, so each line below names only a key and its fallback.
    const auto read = [&store](std::string_view key, std::string_view fallback) {
        return store.read(kSettingsSection, key, fallback);
    };
    AddPreferences p;
    p.filterByCollectionDistrict = isFlagOn(read(Jurisdiction_Filter_By_CD, No));
    p.prepopulateCollectionDistrict = isFlagOn(read(PrepopulateCollectionDistrict, No));
    p.collectionDistrict = read(CollectionDistrict, "");
    p.prepopulateJurisdiction = isFlagOn(read(PrepopulateJurisdiction, No));
    p.jurisdiction = read(Jurisdiction, "");
    p.prepopulateExplanation = isFlagOn(read(PrepopulateExplanation, No));
    // Qualified because the enum type of the same name is also in scope in this namespace.
    p.explanationType = explanationTypeOf(read(settings::ExplanationType, "Other"));
    p.explanationNote = read(ExplanationNote, "");
    return p;
}

bool writeAddPreferences(SettingsStore &store, const AddPreferences &p) {
    using namespace settings;
    const auto flag = [](bool on) {
        return on ? Yes : No;
    };
    // Only the jurisdiction is trimmed, so a later read can return a jurisdiction that differs
    // from the one passed in here.
    const std::string jurisdiction = trim(p.jurisdiction);
    return store.writeAll(kSettingsSection,
                          {{Jurisdiction_Filter_By_CD, flag(p.filterByCollectionDistrict)},
                           {PrepopulateCollectionDistrict, flag(p.prepopulateCollectionDistrict)},
                           {CollectionDistrict, p.collectionDistrict},
                           {PrepopulateJurisdiction, flag(p.prepopulateJurisdiction)},
                           {Jurisdiction, jurisdiction},
                           {PrepopulateExplanation, flag(p.prepopulateExplanation)},
                           {settings::ExplanationType, storedNameOf(p.explanationType)},
                           {ExplanationNote, p.explanationNote}});
}

} // namespace drovan
