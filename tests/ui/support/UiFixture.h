#pragma once

#include "RecordingMailTransport.h"
#include "ScriptedPrompts.h"
#include "platform/Platform.h"
#include "platform/QtSettingsStore.h"
#include "windows/FormSet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace drovan::ui::test {

// One program's worth of windows on scripted prompts, a settable clock and a settings file in a
// temporary folder.
struct UiFixture {
    QTemporaryDir folder;
    QtSettingsStore settings{folder.filePath(QStringLiteral("settings.ini"))};
    ScriptedPrompts prompts;
    FixedClock clock{Date{2011, 6, 15}};
    drovan::test::RecordingMailTransport mail;
    std::unique_ptr<FormSet> forms;

    void create() { forms = std::make_unique<FormSet>(Services{settings, prompts, clock}, mail); }
};

// Runs `action` on the next modal dialog once it is open (the caller then opens it).
inline void whenModalOpens(std::function<void(QWidget *)> action) {
    QTimer::singleShot(0, [action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        action(modal);
    });
}

template <typename T> T *child(QObject *parent, const char *name) {
    return parent->findChild<T *>(QString::fromLatin1(name));
}

// A control that must exist: a missing one ends the test at once with its name.
template <typename T> T *control(QObject *parent, const char *name) {
    T *found = child<T>(parent, name);
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Clicks a button as the user would, with the mouse at its centre; a disabled button takes no
// click, as on the screen.
inline void clickOn(QObject *root, const char *name) {
    QTest::mouseClick(control<QAbstractButton>(root, name), Qt::LeftButton);
}

// Leaves a control as the user does: the control takes the focus and Tab moves it on, which runs
// the control's leave-field rule. Its window becomes the active one first, since the focus moves
// only there. False when the focus could not be given to the control or did not leave it.
[[nodiscard]] inline bool tabOutOf(QWidget *control) {
    QWidget *window = control->window();
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
    control->setFocus(Qt::TabFocusReason);
    if (!control->hasFocus())
        return false;
    QTest::keyClick(control, Qt::Key_Tab);
    return !control->hasFocus();
}

// Chooses a menu item.
inline void triggerOn(QObject *root, const char *name) {
    control<QAction>(root, name)->trigger();
}

// Closes a dialog after a test's steps, even when a step failed, so that exec() returns.
struct RejectLeftOpen {
    QDialog *dialog;
    ~RejectLeftOpen() {
        if (dialog != nullptr && dialog->isVisible())
            dialog->reject();
    }
};

} // namespace drovan::ui::test
