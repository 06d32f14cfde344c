#pragma once

#include "platform/Services.h"

#include <QDialog>

#include <memory>
#include <string>

class QShowEvent;
class QTimer;

namespace Ui {
class TPayment_Add;
}

namespace drovan {
class CollectionDocument;
struct ChargeEntry;
} // namespace drovan

namespace drovan::ui {

class ChargeEntryFields;

// The Add dialog: one new charge per opening. It checks the fields twice a second with the
// core's rules, and on Add appends the charge, remembers the entry preferences and closes.
class TPayment_Add final : public QDialog {
    Q_OBJECT
public:
    TPayment_Add(Services services, CollectionDocument &document, QWidget *parent = nullptr);
    ~TPayment_Add() override;

    // The preparation, run each time the dialog is shown.
    void FormShow();
    // Run by every closing: Add, Cancel and the close box.
    void FormClose();

    void Timer_Payment_AddTimer();
    void RadioButton_Jurisdiction_Filter_By_CDClick();
    void RadioButton_Jurisdiction_NO_FilterClick();
    void ComboBox_Collection_DistrictChange();
    void ComboBox_Collection_DistrictExit();
    void ComboBox_JurisdictionExit();
    void Edit_Folio_NumberExit();
    void Edit_NameExit();
    void Edit_Payment_AmountExit();
    void Edit_Explanation_NoteChange();
    void Edit_Explanation_NoteExit();
    void RadioButton_GarbageClick();
    void RadioButton_SewerClick();
    void RadioButton_WaterClick();
    void RadioButton_OtherClick();
    void Button_Payment_AddClick();
    void Button_Payment_CancelClick();

    // Fills the jurisdiction list by the filter choice.
    void Load_Jur_Combo();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectHandlers();
    void setCollectionDistrictEnabled(bool enabled);
    std::string decimalSeparator() const;
    ChargeEntry entry() const;
    // One run of the entry check, applied to the controls; the verdict's ready flag.
    bool runCheck();

    Services services_;
    CollectionDocument &document_;
    std::unique_ptr<Ui::TPayment_Add> ui_;
    // The name, amount, type and note, as both charge dialogs show them.
    std::unique_ptr<ChargeEntryFields> fields_;
    QTimer *Timer_Payment_Add = nullptr;
    // The preparation guard: false while the dialog is being prepared.
    bool prepared_ = false;
};

} // namespace drovan::ui
