#include "entry/SettingsStore.h"

namespace drovan {

std::string MemorySettingsStore::read(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
    const auto it = values_.find(std::pair{std::string(section), std::string(key)});
    return it == values_.end() ? std::string(defaultValue) : it->second;
}

bool MemorySettingsStore::write(std::string_view section, std::string_view key,
                                std::string_view value) {
    values_[std::pair{std::string(section), std::string(key)}] = std::string(value);
    return true;
}

bool resetEntrySettings(SettingsStore &store) {
    using namespace settings;
    const std::pair<std::string_view, std::string_view> values[] = {
        {Jurisdiction_Filter_By_CD, No},
        {PrepopulateCollectionDistrict, No},
        {CollectionDistrict, ""},
        {PrepopulateJurisdiction, No},
        {Jurisdiction, ""},
        {PrepopulateExplanation, No},
        {settings::ExplanationType, "Garbage"},
        {ExplanationNote, ""},
    };
    bool written = true;
    for (const auto &[key, value] : values)
        written = store.write(kSettingsSection, key, value) && written;
    return written;
}

} // namespace drovan
