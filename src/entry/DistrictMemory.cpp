/*
 * Saves the header's district into the settings section and reads it back into the document. The
 * code caption is stored as the type, so the document rebuilds the kind from that caption.
 */
#include "entry/DistrictMemory.h"

#include "document/CollectionDocument.h"
#include "entry/SettingsStore.h"

namespace drovan {

bool rememberDistrict(SettingsStore &store, const CollectionHeader &header) {
    return store.writeAll(kSettingsSection, {{settings::Type, header.codeCaption},
                                             {settings::Code, header.code},
                                             {settings::Name, header.name}});
}

void recallDistrict(const SettingsStore &store, CollectionDocument &document) {
    // Each missing key falls back to its first-run value on its own, so a partly written section
    // mixes stored and default values.
    std::string code = store.read(kSettingsSection, settings::Code, kNoDistrictCode);
    std::string name = store.read(kSettingsSection, settings::Name, kNoDistrictName);
    std::string type = store.read(kSettingsSection, settings::Type, kRegionalDistrictCodeCaption);
    document.setDistrictFromCaption(std::move(type), std::move(code), std::move(name));
}

} // namespace drovan
