#pragma once

#include "platform/Services.h"
#include "widgets/TimedDialog.h"

#include <memory>
#include <string>

namespace Ui {
class TPayment_Add;
}

namespace drovan {
class CollectionDocument;
struct ChargeEntry;
} // namespace drovan

namespace drovan::ui {

class DocumentUndo;

class ChargeEntryFields;

// The Add dialog: one new charge per opening. It checks the fields twice a second with the
// core's rules, and on Add appends the charge, remembers the entry preferences and closes.
class TPayment_Add final : public TimedDialog {
    Q_OBJECT
public:
    TPayment_Add(Services services, CollectionDocument &document, DocumentUndo &edits,
                 QWidget *parent = nullptr);
    ~TPayment_Add() override;

protected:
    // The preparation, run each time the dialog is shown.
    void FormShow() override;

private Q_SLOTS:
    void Timer_Payment_AddTimer();
    void RadioButton_Jurisdiction_Filter_By_CDClick();
    void RadioButton_Jurisdiction_NO_FilterClick();
    void ComboBox_Collection_DistrictChange();
    void ComboBox_Collection_DistrictExit();
    void ComboBox_JurisdictionExit();
    void Edit_Folio_NumberExit();
    void Button_Payment_AddClick();
    void Button_Payment_CancelClick();

private:
    void connectHandlers();
    // Fills the jurisdiction list by the filter choice.
    void Load_Jur_Combo();
    void setCollectionDistrictEnabled(bool enabled);
    std::string decimalSeparator() const;
    ChargeEntry entry() const;
    // One run of the entry check, applied to the controls; the verdict's ready flag.
    bool runCheck();

    Services services_;
    CollectionDocument &document_;
    // The user\'s changes go through it, so that each can be undone.
    DocumentUndo &edits_;
    std::unique_ptr<Ui::TPayment_Add> ui_;
    // The name, amount, type and note, as both charge dialogs show them; owned by the dialog.
    ChargeEntryFields *fields_ = nullptr;
    // The preparation guard: false while the dialog is being prepared.
    bool prepared_ = false;
};

} // namespace drovan::ui
