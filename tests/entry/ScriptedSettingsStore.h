#pragma once

#include "entry/SettingsStore.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace drovan::test {

// A store in memory that records every write in order and refuses the keys it is told to.
class ScriptedSettingsStore final : public SettingsStore {
public:
    std::vector<std::pair<std::string, std::string>> writes; // key, value
    std::set<std::string, std::less<>> refused;

    std::string read(std::string_view section, std::string_view key,
                     std::string_view defaultValue) const override {
        return memory_.read(section, key, defaultValue);
    }
    bool write(std::string_view section, std::string_view key, std::string_view value) override {
        writes.emplace_back(std::string(key), std::string(value));
        if (refused.contains(key))
            return false;
        return memory_.write(section, key, value);
    }

private:
    MemorySettingsStore memory_;
};

} // namespace drovan::test
