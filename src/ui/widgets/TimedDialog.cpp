#include "widgets/TimedDialog.h"

#include "widgets/FocusExit.h"

#include <QShowEvent>
#include <QTimer>

namespace drovan::ui {

TimedDialog::TimedDialog(const QString &timerName, std::function<void()> check, QWidget *parent)
    : QDialog(parent), timer_(new QTimer(this)), check_(std::move(check)) {
    timer_->setObjectName(timerName);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &TimedDialog::tickCheckTimer);
    connect(this, &QDialog::finished, this, &TimedDialog::FormClose);
}

// A control can lose the focus while the window is destroyed; that is no exit, and the handlers
// are gone by then.
TimedDialog::~TimedDialog() {
    for (FocusExit *exit : findChildren<FocusExit *>())
        exit->disconnect();
}

void TimedDialog::showEvent(QShowEvent *event) {
    // Before the dialog centres itself, so that it centres at its opening size.
    if (!event->spontaneous()) {
        FormShow();
        timer_->start();
    }
    QDialog::showEvent(event);
}

void TimedDialog::FormClose() {
    timer_->stop();
}

void TimedDialog::tickCheckTimer() {
    timer_->stop();
    check_();
    if (isVisible())
        timer_->start();
}

} // namespace drovan::ui
