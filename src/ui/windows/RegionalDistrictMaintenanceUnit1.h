#pragma once

#include "widgets/TimedDialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace drovan {
class CollectionDocument;
}

namespace Ui {
class TRegionalDistrictMaintenance;
}

namespace drovan::ui {

class DocumentUndo;

struct DistrictGroupControls;

// The district identity dialog: a regional district or a municipality, picked from its list or
// typed by hand. Created once and reused, so every control keeps its state between openings
// except what the opening sets; OK writes kind, code and name into the document.
class TRegionalDistrictMaintenance final : public TimedDialog {
    Q_OBJECT
public:
    TRegionalDistrictMaintenance(CollectionDocument &document, DocumentUndo &edits,
                                 QWidget *parent = nullptr);
    ~TRegionalDistrictMaintenance() override;

protected:
    // The opening sequence, run each time the dialog is shown.
    void FormShow() override;

private Q_SLOTS:
    void RadioButton_RDClick();
    void RadioButton_MuniClick();
    void CheckBox_OverrideClick();
    void CheckBox_Override_MuniClick();
    void ComboBox_RegionalDistrictChange();
    void ComboBox_MunicipalityChange();
    // Shared by both code fields and by both name fields; each trims the field that was left.
    void Edit_RegionalDistrict_CodeExit(QWidget *sender);
    void Edit_RegionalDistrict_NameExit(QWidget *sender);
    // The OK rule.
    void Timer_OK_ButtonTimer();
    void Button_OKClick();
    void Button_CancelClick();

private:
    void IAmaRegionalDistrict();
    void IAmaMunicipality();
    void SetScreenForNormalRegionalDistrictSelection();
    void SetScreenForManualRegionalDistrictSelection();
    void SetScreenForNormalMunicipalitySelection();
    void SetScreenForManualMunicipalitySelection();

    void connectHandlers();
    DistrictGroupControls groupOf(bool regional) const;
    bool regionalChecked() const;

    // The controls, laid out in RegionalDistrictMaintenanceUnit1.ui.
    std::unique_ptr<Ui::TRegionalDistrictMaintenance> ui_;
    CollectionDocument &document_;
    // The user's changes go through it, so that each can be undone.
    DocumentUndo &edits_;
};

} // namespace drovan::ui
