#include "WindowChecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace drovan::ui::test {
namespace {

// More stops than any window has: a walk that goes on longer never comes back.
constexpr int kMostStops = 200;

QString nameOf(const QWidget *widget) {
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    return QStringLiteral("<%1>").arg(QString::fromLatin1(widget->metaObject()->className()));
}

bool isInput(const QWidget *widget) {
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) ||
           qobject_cast<const QAbstractSlider *>(widget);
}

// Part of another control, as a list box's text field or a view's scroll bar is.
bool isPartOfInput(const QWidget *widget, const QWidget *window) {
    for (const QWidget *up = widget->parentWidget(); up != nullptr && up != window;
         up = up->parentWidget()) {
        if (isInput(up))
            return true;
    }
    return false;
}

// A group of radio buttons is one Tab stop, and the arrow keys move within it.
bool reachedInItsGroup(const QWidget *input, const QStringList &chain) {
    const auto *radio = qobject_cast<const QRadioButton *>(input);
    if (radio == nullptr)
        return false;
    QList<QAbstractButton *> group;
    if (radio->group() != nullptr)
        group = radio->group()->buttons();
    else if (radio->autoExclusive())
        group = radio->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
    for (const QAbstractButton *mate : group) {
        if (mate != radio && qobject_cast<const QRadioButton *>(mate) && mate->isVisible() &&
            mate->isEnabled() && chain.contains(nameOf(mate)))
            return true;
    }
    return false;
}

// Without the & that marks a mnemonic, as a screen reader says it.
QString spoken(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

QString sizeText(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

bool showForChecks(QWidget *window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

QStringList tabChain(QWidget *window, const QString &first, bool forward) {
    const Qt::KeyboardModifiers modifiers = forward ? Qt::NoModifier : Qt::ShiftModifier;
    if (window->focusWidget() == nullptr)
        QTest::keyClick(window, Qt::Key_Tab, modifiers);
    QList<QWidget *> visited;
    for (QWidget *at = window->focusWidget();
         at != nullptr && !visited.contains(at) && visited.size() < kMostStops;
         at = window->focusWidget()) {
        visited.append(at);
        QTest::keyClick(at, Qt::Key_Tab, modifiers);
    }
    QStringList chain;
    for (const QWidget *stop : visited)
        chain.append(nameOf(stop));
    // From the first control on; backwards the walk ends on it.
    const qsizetype start = chain.indexOf(first);
    if (start > 0)
        chain = chain.mid(start) + chain.first(start);
    if (!forward && !chain.isEmpty())
        std::reverse(chain.begin() + 1, chain.end());
    return chain;
}

QList<QWidget *> inputsOf(QWidget *window) {
    QList<QWidget *> inputs;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (isInput(widget) && widget->isVisible() && widget->isEnabled() &&
            widget->window() == window && !isPartOfInput(widget, window))
            inputs.append(widget);
    }
    return inputs;
}

QString accessibleName(QWidget *control) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

QString purposeOf(QWidget *control) {
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return spoken(button->text());
    // The label relation is what a screen reader follows to a buddy label; a group box's title
    // is in it too, but names the group, not the control.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
    if (face == nullptr)
        return {};
    for (const auto &[other, relation] : face->relations(QAccessible::Label)) {
        if (const auto *label = qobject_cast<const QLabel *>(other->object()))
            return spoken(label->text());
    }
    return {};
}

QStringList unnamedInputs(QWidget *window) {
    QStringList problems;
    for (QWidget *input : inputsOf(window)) {
        if (accessibleName(input).isEmpty())
            problems.append(nameOf(input) + QStringLiteral(": no accessible name"));
        if (purposeOf(input).isEmpty())
            problems.append(nameOf(input) +
                            QStringLiteral(": no accessible name, text or buddy label"));
    }
    return problems;
}

QStringList unreachableInputs(QWidget *window, const QStringList &chain,
                              const QStringList &skipped) {
    QStringList missing;
    for (const QWidget *input : inputsOf(window)) {
        const QString name = nameOf(input);
        if (!chain.contains(name) && !skipped.contains(name) && !reachedInItsGroup(input, chain))
            missing.append(name);
    }
    return missing;
}

QStringList clippedTexts(QWidget *window) {
    QStringList problems;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        const QSize has = widget->size();
        QSize needs;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            if (label->text().isEmpty())
                continue;
            // A wrapped text needs its longest word across and its lines down at the width it
            // has; any other text its one-line size.
            needs = label->wordWrap() ? QSize(label->minimumSizeHint().width(),
                                              label->heightForWidth(has.width()))
                                      : label->sizeHint();
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            if (button->text().isEmpty())
                continue;
            needs = button->sizeHint();
        } else if (const auto *group = qobject_cast<const QGroupBox *>(widget)) {
            // Its smallest size holds the title and the smallest size of what it holds.
            if (group->title().isEmpty())
                continue;
            needs = group->minimumSizeHint();
        } else {
            continue;
        }
        if (has.width() < needs.width() || has.height() < needs.height())
            problems.append(QStringLiteral("%1: needs %2, has %3")
                                .arg(nameOf(widget), sizeText(needs), sizeText(has)));
        // A parent cuts off whatever reaches out of it, the window included.
        for (QWidget *up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
            const QRect inside(widget->mapTo(up, QPoint(0, 0)), has);
            if (!up->rect().contains(inside))
                problems.append(
                    QStringLiteral("%1: reaches out of %2").arg(nameOf(widget), nameOf(up)));
            if (up == window)
                break;
        }
    }
    return problems;
}

} // namespace drovan::ui::test
