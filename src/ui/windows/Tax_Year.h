#pragma once

#include "widgets/TimedDialog.h"

#include <memory>

namespace drovan {
class CollectionDocument;
}

namespace Ui {
class TForm_Tax_Year;
}

namespace drovan::ui {

class DocumentUndo;

class Clock;

// The tax year dialog: offers last year, this year and next year by today's date, and on OK
// writes the chosen year into the document. Created once and reused.
class TForm_Tax_Year final : public TimedDialog {
    Q_OBJECT
public:
    TForm_Tax_Year(CollectionDocument &document, DocumentUndo &edits, Clock &clock,
                   QWidget *parent = nullptr);
    ~TForm_Tax_Year() override;

protected:
    // The opening sequence, run each time the dialog is shown.
    void FormShow() override;

private Q_SLOTS:
    void Timer_Tax_YearTimer();
    void ComboBox_Tax_YearExit();
    void Button_Tax_Year_OKClick();
    void Button_Tax_Year_CancelClick();

private:
    void connectHandlers();
    // The OK rule.
    void SetOKButton();

    // The controls, laid out in Tax_Year.ui.
    std::unique_ptr<Ui::TForm_Tax_Year> ui_;
    CollectionDocument &document_;
    // The user\'s changes go through it, so that each can be undone.
    DocumentUndo &edits_;
    Clock &clock_;
};

} // namespace drovan::ui
