#pragma once

#include "document/Date.h"

namespace drovan {

class CollectionDocument;
class SettingsStore;

// Start New and Load begin from the welcome state, whose document holds no charges. The window
// runs these steps around its dialogs and shows the messages.

// Start New, before the district dialog: the Add dialog's remembered entries are cleared, the
// status reads "New charge file" and the total is zero. False when a settings write failed; every
// step is taken all the same.
[[nodiscard]] bool startNewCollection(SettingsStore &store, CollectionDocument &document);

// Start New, after the district dialog: with a district (chosen, or remembered from the last save
// when the dialog was cancelled) the collection opens with the default tax year, and the result
// is true; without one the welcome state stays. Either way the document counts as saved.
bool openNewCollection(CollectionDocument &document, const Date &today);

// Load, before the file dialog: the total is zero and the remembered entries are cleared, also
// when the user then cancels. False when a settings write failed.
[[nodiscard]] bool startLoad(SettingsStore &store, CollectionDocument &document);

} // namespace drovan
