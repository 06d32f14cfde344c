#pragma once

#include "widgets/TimedDialog.h"

#include <memory>
#include <string>

namespace Ui {
class TPayment_Change;
}

namespace drovan {
class CollectionDocument;
struct ChargeEntry;
struct ChangeOpening;
} // namespace drovan

namespace drovan::ui {

class DocumentUndo;

class ChargeEntryFields;

// The Change dialog: edits the name, amount, type and note of the table's current charge. The
// jurisdiction and folio number are shown, not edited; the collection district is shown for
// information. Checks the fields twice a second with the core's rules.
class TPayment_Change final : public TimedDialog {
    Q_OBJECT
public:
    // It reads no setting: the charge itself fills it.
    TPayment_Change(CollectionDocument &document, DocumentUndo &edits, QWidget *parent = nullptr);
    ~TPayment_Change() override;

protected:
    // The preparation, run each time the dialog is shown.
    void FormShow() override;

private Q_SLOTS:
    void Timer_Payment_ChangeTimer();
    void Button_Payment_ChangeClick();
    void Button_Payment_CancelClick();

private:
    void connectHandlers();
    std::string decimalSeparator() const;
    ChargeEntry entry() const;
    // One run of the entry check, applied to the controls; the verdict's ready flag.
    bool runCheck();

    CollectionDocument &document_;
    // The user\'s changes go through it, so that each can be undone.
    DocumentUndo &edits_;
    std::unique_ptr<Ui::TPayment_Change> ui_;
    // The name, amount, type and note, as both charge dialogs show them; owned by the dialog.
    ChargeEntryFields *fields_ = nullptr;
    // The charge as it was at opening; empty when the table had no current row.
    std::unique_ptr<ChangeOpening> opening_;
    // The match count of the latest check run.
    std::size_t matchCount_ = 0;
};

} // namespace drovan::ui
