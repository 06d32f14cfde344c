#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace drovan::ui::test {

// Shows a window as the user sees it (not modally, so that a test can go on) and waits until it
// is on the screen and active. False when it never got there.
bool showForChecks(QWidget *window);

// The controls that Tab visits, by objectName, found by pressing Tab (or Shift+Tab) in the
// window until the focus comes back to where it started, and given from `first` on (from where
// the walk started when `first` is not visited). A control without a name shows as its class.
QStringList tabChain(QWidget *window, const QString &first, bool forward = true);

// The enabled, visible controls the user can work with (text fields, lists, buttons, views),
// without the parts of such a control (a list box's text field, a view's scroll bars).
QList<QWidget *> inputsOf(QWidget *window);

// What a screen reader announces a control as: the name its accessible interface gives.
QString accessibleName(QWidget *control);

// What names a control for a screen reader apart from what it holds: its accessible name, else
// the text of a button, else the text of a label that is its buddy. Empty when nothing does (a
// group box's title or a list box's current text alone does not say what the control is for).
QString purposeOf(QWidget *control);

// The inputs of `window` that have no accessible name or nothing that names their purpose, each
// as "objectName: what is missing".
QStringList unnamedInputs(QWidget *window);

// The inputs of `window` that Tab never reaches, leaving out those in `skipped`.
QStringList unreachableInputs(QWidget *window, const QStringList &chain,
                              const QStringList &skipped);

// The labels, buttons (push buttons, check boxes, radio buttons) and group boxes of `window` that
// show text and are given less room than the text needs, or stick out of their parent: each as
// "objectName: the problem".
QStringList clippedTexts(QWidget *window);

} // namespace drovan::ui::test
