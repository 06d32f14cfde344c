#pragma once

#include <QDialog>

#include <memory>

class QShowEvent;
class QTimer;

namespace drovan {
class CollectionDocument;
}

namespace Ui {
class TForm_Tax_Year;
}

namespace drovan::ui {

class Clock;

// The tax year dialog: offers last year, this year and next year by today's date, and on OK
// writes the chosen year into the document. Created once and reused.
class TForm_Tax_Year final : public QDialog {
    Q_OBJECT
public:
    TForm_Tax_Year(CollectionDocument &document, Clock &clock, QWidget *parent = nullptr);
    ~TForm_Tax_Year() override;

    // The opening sequence, run each time the dialog is shown.
    void FormShow();
    // Run by every closing: OK, Cancel and the close box.
    void FormClose();

    // The OK rule.
    void SetOKButton();
    void Timer_Tax_YearTimer();
    void ComboBox_Tax_YearExit();
    void Button_Tax_Year_OKClick();
    void Button_Tax_Year_CancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectHandlers();

    // The controls, laid out in Tax_Year.ui.
    std::unique_ptr<Ui::TForm_Tax_Year> ui_;
    CollectionDocument &document_;
    Clock &clock_;

    QTimer *Timer_Tax_Year = nullptr;
};

} // namespace drovan::ui
