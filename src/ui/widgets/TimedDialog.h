#pragma once

#include <QDialog>

#include <functional>

class QShowEvent;
class QTimer;

namespace drovan::ui {

// What the district, tax year, Add and Change dialogs share: each showing runs the dialog's
// preparation (`FormShow`) and then starts its 500 ms check timer; every closing stops it
// (`FormClose`). A run of the check stops the timer while it works and starts it again only
// while the dialog is open, so that two runs never overlap.
class TimedDialog : public QDialog {
    Q_OBJECT
public:
    ~TimedDialog() override;

    // The timer's tick, run at once: what the check timer does when it fires. Tests use it
    // instead of waiting.
    void tickCheckTimer();

protected:
    // `timerName` is the timer's objectName; `check` is the dialog's timer handler.
    TimedDialog(const QString &timerName, std::function<void()> check, QWidget *parent);

    // The preparation of each showing, run before the timer starts.
    virtual void FormShow() = 0;

    void showEvent(QShowEvent *event) override;

private:
    void FormClose();

    QTimer *timer_ = nullptr;
    std::function<void()> check_;
};

} // namespace drovan::ui
