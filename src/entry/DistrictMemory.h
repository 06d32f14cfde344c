#pragma once

namespace drovan {

class CollectionDocument;
struct CollectionHeader;
class SettingsStore;

// After every successful save the district is remembered (`Type` = the code caption, `Code`,
// `Name`, in this order), and the next start-up begins with it. The tax year is not remembered.
// False when any of the three writes failed; all three are tried.
[[nodiscard]] bool rememberDistrict(SettingsStore &store, const CollectionHeader &header);

// The district of the last save, or the first run's: code "00", "The Regional District is not
// selected", a Regional District. Read in the order `Code`, `Name`, `Type`.
void recallDistrict(const SettingsStore &store, CollectionDocument &document);

} // namespace drovan
