/*
 * Turns focus leaving a watched control into the exited signal, from an event filter that the
 * control itself owns.
 */
#include "widgets/FocusExit.h"

#include <QFocusEvent>
#include <QWidget>

namespace drovan::ui {

FocusExit::FocusExit(QWidget *watched) : QObject(watched) {
    watched->installEventFilter(this);
}

bool FocusExit::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Q_EMIT exited(static_cast<QWidget *>(watched));
    }
    // Returning false lets the control handle its focus-out as usual after the signal.
    return false;
}

} // namespace drovan::ui
