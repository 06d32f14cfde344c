/*
 * Runs the document and settings steps of Start New and Load around the window's dialogs. The
 * settings reset is tried first, but its failure does not stop the document steps.
 */
#include "entry/NewCollection.h"

#include "document/CollectionDocument.h"
#include "entry/SettingsStore.h"

namespace drovan {

bool startNewCollection(SettingsStore &store, CollectionDocument &document) {
    const bool reset = resetEntrySettings(store);
    document.setNew();
    document.clearCharges();
    return reset;
}

bool openNewCollection(CollectionDocument &document, const Date &today) {
    const bool opens = document.header().hasDistrict();
    if (opens)
        document.setTaxYear(defaultTaxYear(today));
    // Marked saved even when no district opened, and after setTaxYear, so the fresh state counts
    // as saved either way.
    document.markSaved();
    return opens;
}

bool startLoad(SettingsStore &store, CollectionDocument &document) {
    document.clearCharges();
    return resetEntrySettings(store);
}

} // namespace drovan
