#pragma once

#include "UiFixture.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace drovan::ui::test {

// The program's windows for the checks that go over every window: the form set on a fixture,
// and any window a case builds besides.
struct WindowBench {
    UiFixture fixture;
    std::vector<std::unique_ptr<QWidget>> extraWindows;

    WindowBench() { fixture.create(); }
    FormSet &forms() { return *fixture.forms; }
};

// One window in one state, as the keyboard and text-fit checks see it.
struct WindowCase {
    const char *name;
    // Brings the window into the state to check and shows it (see showForChecks); null when it
    // could not be shown.
    std::function<QWidget *(WindowBench &)> open;
    // The controls Tab visits, by objectName, from the first.
    QStringList tabChain;
    // Each label and the control it names, which must be its buddy.
    QList<QPair<QString, QString>> buddies;
    // Enabled controls that Tab passes over on purpose.
    QStringList skippedByTab = {};
};

// One row per window and state. A window not listed here is checked by nothing.
const QList<WindowCase> &windowCases();

} // namespace drovan::ui::test
