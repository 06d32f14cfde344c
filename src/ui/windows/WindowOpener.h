#pragma once

namespace drovan::ui {

// The windows the main window opens, each modally: the call returns when the window has closed.
// The form set opens the real ones; a test passes a scripted one.
class WindowOpener {
public:
    virtual ~WindowOpener() = default;

    virtual void openDistrictDialog() = 0;
    virtual void openTaxYearDialog() = 0;
    virtual void openAddDialog() = 0;
    virtual void openChangeDialog() = 0;
    virtual void openSubmitWizard() = 0;
    virtual void openHelp() = 0;
    virtual void openAbout() = 0;
    // Openers that never import (the tests of other windows) open nothing.
    virtual void openImportCharges() {}

protected:
    WindowOpener() = default;
    WindowOpener(const WindowOpener &) = default;
    WindowOpener &operator=(const WindowOpener &) = default;
};

} // namespace drovan::ui
