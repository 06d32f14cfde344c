#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QEvent;
class QShowEvent;

namespace Ui {
class TAboutBox;
}

namespace drovan::ui {

// The about box: name, version and purpose of the program. Three clicks on the icon within one
// showing reveal a credit line, which then stays for the rest of the run. Created once and
// reused.
class TAboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    // The credit line the icon reveals.
    static QString creditText();

    // The program's version as four numbers joined by dots; empty when the build gives none.
    QString GetVersion() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void OKButtonClick();

private:
    // The opening sequence, run each time the box is shown.
    void FormShow();
    void ProgramIconClick();

    std::unique_ptr<Ui::TAboutBox> ui_;
    int iconClicks_ = 0;
};

} // namespace drovan::ui
