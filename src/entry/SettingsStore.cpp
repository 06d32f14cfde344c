/*
 * Implements the in-memory store, the base store's batch reads and writes, and the reset of the
 * Add dialog's entry preferences. The batch versions make one read or write call per key; they are
 * virtual, so a store may replace them with its own batching.
 */
#include "entry/SettingsStore.h"

namespace drovan {

std::string MemorySettingsStore::read(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
    // The lookup builds owned strings from the views to form the pair key.
    const auto it = values_.find(std::pair{std::string(section), std::string(key)});
    return it == values_.end() ? std::string(defaultValue) : it->second;
}

bool MemorySettingsStore::write(std::string_view section, std::string_view key,
                                std::string_view value) {
    // Writing an existing key replaces its value, and the memory store never refuses a write.
    values_[std::pair{std::string(section), std::string(key)}] = std::string(value);
    return true;
}

std::vector<std::string> SettingsStore::readAll(std::string_view section,
                                                const std::vector<std::string> &keys,
                                                std::string_view defaultValue) const {
    std::vector<std::string> values;
    values.reserve(keys.size());
    for (const std::string &key : keys)
        values.push_back(read(section, key, defaultValue));
    return values;
}

bool SettingsStore::writeAll(std::string_view section, const std::vector<KeyValue> &values) {
    bool written = true;
    for (const auto &[key, value] : values)
        written = write(section, key, value) && written;
    return written;
}

bool resetEntrySettings(SettingsStore &store) {
    using namespace settings;
    // The flags go back to NO, the remembered district, jurisdiction and note become empty, and
    // the explanation type returns to Garbage.
    return store.writeAll(kSettingsSection, {
                                                {Jurisdiction_Filter_By_CD, No},
                                                {PrepopulateCollectionDistrict, No},
                                                {CollectionDistrict, ""},
                                                {PrepopulateJurisdiction, No},
                                                {Jurisdiction, ""},
                                                {PrepopulateExplanation, No},
                                                {settings::ExplanationType, "Garbage"},
                                                {ExplanationNote, ""},
                                            });
}

} // namespace drovan
