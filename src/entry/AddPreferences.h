#pragma once

#include "entry/Explanation.h"

#include <string>

namespace drovan {

class SettingsStore;

// The Add dialog's eight remembered entry preferences, as the settings store holds them (the
// key of each in brackets). The dialog reads them at each opening and writes them on each Add.
struct AddPreferences {
    bool filterByCollectionDistrict = false;                  // Jurisdiction_Filter_By_CD
    bool prepopulateCollectionDistrict = false;               // PrepopulateCollectionDistrict
    std::string collectionDistrict;                           // CollectionDistrict
    bool prepopulateJurisdiction = false;                     // PrepopulateJurisdiction
    std::string jurisdiction;                                 // Jurisdiction
    bool prepopulateExplanation = false;                      // PrepopulateExplanation
    ExplanationType explanationType = ExplanationType::Other; // ExplanationType
    std::string explanationNote;                              // ExplanationNote

    friend bool operator==(const AddPreferences &, const AddPreferences &) = default;
};

// Each key read with its default: "NO" for a flag (only "YES" is on), empty for a text, and
// "Other" for the type (any text but "Garbage", "Sewer" or "Water" is Other).
AddPreferences readAddPreferences(const SettingsStore &store);

// The eight keys written together in their order: a flag as "YES" or "NO", the texts as given
// except the jurisdiction, which loses its leading and trailing blanks, and the type's stored
// name. False when the store refused any of them.
[[nodiscard]] bool writeAddPreferences(SettingsStore &store, const AddPreferences &preferences);

} // namespace drovan
