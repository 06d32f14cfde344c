#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class QMainWindow;

namespace drovan::ui {

class ChargeFilePreload;
class FormSet;
class Prompts;

// Called once, when the main window is on the screen: shown, with the file named on the command
// line loaded (or refused), and painted. A benchmark stops its clock there.
using ShownHook = std::function<void(QMainWindow &mainWindow)>;

// The charge file named on the command line (`Drovan FILE`, or a desktop entry's %f), made
// absolute; none when there is no argument. A file: address is taken as the local file it names.
std::optional<QString> fileToOpen(const QStringList &arguments);

// Offers the unsaved charges of a run that crashed (recovery copies in `recoveryFolder`), shows
// the main window and, when the command line names a file, loads it as choosing it from "Open
// Recent" does: the same messages, and the welcome state when it cannot be loaded. Recovered
// charges come first: the file is then not loaded over them. `preload` may hold that file read
// already.
void startDrovan(FormSet &forms, Prompts &prompts, const QStringList &arguments,
                 const QString &recoveryFolder, ShownHook shown = {},
                 ChargeFilePreload *preload = nullptr);

// The whole program: the application object, the user's own settings, prompts, clock, mail
// system and recovery folder, the windows, start-up and the event loop. Returns the process's
// exit code.
int runDrovan(int argc, char **argv, ShownHook shown = {});

} // namespace drovan::ui
