/*
 * Keeps a radio group's Tab stop on its checked button by setting or clearing the TabFocus bit of
 * each button's focus policy, once at setup and again on every toggle.
 */
#include "widgets/RadioTabStop.h"

#include <QList>
#include <QRadioButton>

#include <algorithm>

namespace drovan::ui {

void tabStopFollowsCheck(std::initializer_list<QRadioButton *> group) {
    const QList<QRadioButton *> buttons(group);
    const auto follow = [buttons] {
        const bool anyChecked =
            std::any_of(buttons.begin(), buttons.end(),
                        [](const QRadioButton *button) { return button->isChecked(); });
        for (QRadioButton *button : buttons) {
            // With nothing checked every button stays a stop, so the group can be reached.
            const int policy = button->isChecked() || !anyChecked
                                   ? button->focusPolicy() | Qt::TabFocus
                                   : button->focusPolicy() & ~Qt::TabFocus;
            button->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy));
        }
    };
    for (QRadioButton *button : buttons)
        QObject::connect(button, &QAbstractButton::toggled, button, follow);
    // Run at once, for a group whose check was set before any toggle could be heard.
    follow();
}

} // namespace drovan::ui
