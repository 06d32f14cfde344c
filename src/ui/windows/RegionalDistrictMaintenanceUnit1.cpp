/*
 * Drives the district identity dialog, which has two alike groups of controls: one for regional
 * districts and one for municipalities. Each group has a reference list and an override check box
 * that switches it to a typed code and name. groupOf returns a group's controls by value, so the
 * free helpers here (setMode, fillFromList, trimField, setUpGroup) serve both groups alike.
 * FormShow sets the controls from the header through openDistrictChoice. A timer enables OK by
 * canConfirmDistrict, and OK sends the shown group's code and name through confirmDistrict to the
 * undo stack. Choosing or typing a list row fills the group's code and name fields, which OK
 * reads.
 */
#include "windows/RegionalDistrictMaintenanceUnit1.h"

#include "document/CollectionDocument.h"
#include "document/Text.h"
#include "entry/DistrictChoice.h"
#include "platform/TextCodec.h"
#include "reference/ReferenceLists.h"
#include "ui_RegionalDistrictMaintenanceUnit1.h"
#include "undo/DocumentUndo.h"
#include "widgets/Colours.h"
#include "widgets/FocusExit.h"
#include "widgets/TypingLimit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>
#include <string>

namespace drovan::ui {

// The controls of one group, which both groups have alike.
struct DistrictGroupControls {
    // Only the group of the chosen kind is shown; IAmaRegionalDistrict and IAmaMunicipality hide
    // the other one.
    QGroupBox *group;
    QLabel *listLabel;
    QComboBox *list;
    // Checked means manual entry: the OK rule reads this box to choose between ChoiceMode::Manual
    // and ChoiceMode::List.
    QCheckBox *override;
    QLabel *codeLabel;
    QLineEdit *code;
    QLabel *nameLabel;
    QLineEdit *name;
};

namespace {

// The list's own typing limit; the name limit applies in both groups, while the code limit is
// given per group by setUpGroup's caller.
constexpr int kListTypingLimit = 83;
constexpr int kNameTypingLimit = 80;

// The background of a control the user may use, as the system draws text fields.
QColor windowBackground() {
    // Taken from the application palette at the time of the call, so a control switched back on
    // gets the system's current field colour.
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

void showSwitchedOff(QWidget *control, bool off) {
    // Silver marks a control the current mode does not use, so its text stays readable but is
    // plainly out of play.
    colours::setBackground(control, off ? colours::silver : windowBackground());
}

// List mode enables the list and its label and switches off the code and name fields. Manual mode
// does the reverse. Neither mode clears any text, so switching back and forth keeps what each
// control holds.
void setMode(const DistrictGroupControls &g, ChoiceMode mode) {
    const bool manual = mode == ChoiceMode::Manual;
    g.listLabel->setEnabled(!manual);
    g.list->setEnabled(!manual);
    showSwitchedOff(g.list, manual);
    g.codeLabel->setEnabled(manual);
    g.nameLabel->setEnabled(manual);
    for (QLineEdit *field : {g.code, g.name}) {
        field->setEnabled(manual);
        showSwitchedOff(field, !manual);
    }
}

void setListText(QComboBox *list, const QString &text) {
    // Set through the line edit, so text that matches no row still shows. The edit's change raises
    // editTextChanged, which fills the code and name fields.
    setTextUncut(list->lineEdit(), text);
}

void fillFromList(DistrictKind kind, const QComboBox *list, QLineEdit *code, QLineEdit *name) {
    // splitListText divides the row's text by the kind's layout. Both fields are overwritten even
    // when the group is in manual mode.
    const CodeAndName split = splitListText(kind, fromQString(list->currentText()));
    setTextUncut(code, toQString(split.code));
    setTextUncut(name, toQString(split.name));
}

void setIfGiven(QLineEdit *field, const std::optional<std::string> &text) {
    // An absent value leaves the field as it stands, so a reused dialog keeps what the list change
    // or an earlier opening put there.
    if (text)
        setTextUncut(field, toQString(*text));
}

// Trims as the core does. The characters trimmed are single characters in both encodings, so
// the counts cut from the core's text can be cut from the field's, which keeps any character
// the header cannot hold as typed until OK.
void trimField(QLineEdit *field) {
    const QString text = field->text();
    const std::string bytes = fromQString(text);
    const std::string_view kept = trimView(bytes);
    // Worked example: for "  AB " the core keeps "AB", starting 2 bytes in, so front is 2 and back
    // is 5 - 2 - 2 = 1. The field then gets text.mid(2, 2), which is "AB".
    const auto front = static_cast<qsizetype>(kept.data() - bytes.data());
    const auto back = static_cast<qsizetype>(bytes.size() - kept.size()) - front;
    // A field that needs no trimming is not rewritten.
    if (front == 0 && back == 0)
        return;
    setTextUncut(field, text.mid(front, text.size() - front - back));
}

// What the form cannot say: the list's rows, the typing limits and the widths that follow
// the font.
void setUpGroup(const DistrictGroupControls &g, ReferenceList list, int codeLimit) {
    // Typed text stays exactly as typed: no completion, and Enter adds no row.
    g.list->setCompleter(nullptr);
    // Rows are added in the reference list's order.
    for (std::string_view row : rows(list))
        g.list->addItem(toQString(row));
    // Adding the first row to an empty combo box makes it current; the index is reset so that no
    // row is chosen until an opening sets the text.
    g.list->setCurrentIndex(-1);
    limitTyping(g.list->lineEdit(), kListTypingLimit);
    limitTyping(g.code, codeLimit);
    limitTyping(g.name, kNameTypingLimit);
    // The widths are measured in the field's own font, so they follow font changes: room for 40
    // wide letters in the name, at most 6 digits in the code.
    g.name->setMinimumWidth(g.name->fontMetrics().horizontalAdvance(QString(40, u'M')));
    g.code->setMaximumWidth(g.code->fontMetrics().horizontalAdvance(QString(6, u'0')));
}

} // namespace

TRegionalDistrictMaintenance::TRegionalDistrictMaintenance(CollectionDocument &document,
                                                           DocumentUndo &edits, QWidget *parent)
    : TimedDialog(
          QStringLiteral("Timer_OK_Button"), [this] { Timer_OK_ButtonTimer(); }, parent),
      ui_(std::make_unique<Ui::TRegionalDistrictMaintenance>()), document_(document),
      edits_(edits) {
    // The group set-up runs before any handler is connected, so the rows added here fill no code
    // or name fields.
    ui_->setupUi(this);
    colours::setBackground(this, colours::aqua);
    colours::setTextColour(ui_->Label_RegionalDistrictMaintenance_Info, colours::navy);
    // Regional district codes get a typing limit of 2 and municipality codes a limit of 3.
    setUpGroup(groupOf(true), ReferenceList::RegionalDistrict, 2);
    setUpGroup(groupOf(false), ReferenceList::Municipality, 3);

    // The starting state before any opening: the regional group is shown and both groups are in
    // list mode. FormShow sets these again from the header on each showing.
    ui_->RadioButton_RD->setChecked(true);
    IAmaRegionalDistrict();
    SetScreenForNormalRegionalDistrictSelection();
    SetScreenForNormalMunicipalitySelection();
    connectHandlers();
}

TRegionalDistrictMaintenance::~TRegionalDistrictMaintenance() = default;

void TRegionalDistrictMaintenance::connectHandlers() {
    using D = TRegionalDistrictMaintenance;
    // clicked is emitted only by the user, not by setChecked, so FormShow's own checks call none
    // of these handlers; FormShow shows the right group itself.
    connect(ui_->RadioButton_RD, &QRadioButton::clicked, this, &D::RadioButton_RDClick);
    connect(ui_->RadioButton_Muni, &QRadioButton::clicked, this, &D::RadioButton_MuniClick);
    connect(ui_->CheckBox_Override, &QCheckBox::clicked, this, &D::CheckBox_OverrideClick);
    connect(ui_->CheckBox_Override_Muni, &QCheckBox::clicked, this,
            &D::CheckBox_Override_MuniClick);
    // editTextChanged comes from typing, from choosing a row and from setListText, and each of
    // these refills the group's code and name.
    connect(ui_->ComboBox_RegionalDistrict, &QComboBox::editTextChanged, this,
            &D::ComboBox_RegionalDistrictChange);
    connect(ui_->ComboBox_Municipality, &QComboBox::editTextChanged, this,
            &D::ComboBox_MunicipalityChange);
    // Both code fields share one handler, which trims whichever field the exit names; the name
    // fields do the same below.
    for (QLineEdit *code : {ui_->Edit_RegionalDistrict_Code, ui_->Edit_Municipality_Code})
        onExit(code, this, &D::Edit_RegionalDistrict_CodeExit);
    for (QLineEdit *name : {ui_->Edit_RegionalDistrict_Name, ui_->Edit_Municipality_Name})
        onExit(name, this, &D::Edit_RegionalDistrict_NameExit);
    connect(ui_->Button_OK, &QPushButton::clicked, this, &D::Button_OKClick);
    connect(ui_->Button_Cancel, &QPushButton::clicked, this, &D::Button_CancelClick);
}

DistrictGroupControls TRegionalDistrictMaintenance::groupOf(bool regional) const {
    // The pointers are copied out of ui_, so the returned struct stays valid as long as the dialog
    // does.
    if (regional)
        return {ui_->GroupBox_RD,
                ui_->Label_RegionalDistrict,
                ui_->ComboBox_RegionalDistrict,
                ui_->CheckBox_Override,
                ui_->Label_RegionalDistrict_Code_Override,
                ui_->Edit_RegionalDistrict_Code,
                ui_->Label_RegionalDistrict_Override,
                ui_->Edit_RegionalDistrict_Name};
    return {ui_->GroupBox_Muni,
            ui_->Label_Municipality,
            ui_->ComboBox_Municipality,
            ui_->CheckBox_Override_Muni,
            ui_->Label_Municipality_Code_Override,
            ui_->Edit_Municipality_Code,
            ui_->Label_Municipality_Override,
            ui_->Edit_Municipality_Name};
}

bool TRegionalDistrictMaintenance::regionalChecked() const {
    return ui_->RadioButton_RD->isChecked();
}

// ---- Operations ----

void TRegionalDistrictMaintenance::IAmaRegionalDistrict() {
    ui_->GroupBox_Muni->hide();
    ui_->GroupBox_RD->show();
}

void TRegionalDistrictMaintenance::IAmaMunicipality() {
    ui_->GroupBox_RD->hide();
    ui_->GroupBox_Muni->show();
}

void TRegionalDistrictMaintenance::SetScreenForNormalRegionalDistrictSelection() {
    setMode(groupOf(true), ChoiceMode::List);
}

void TRegionalDistrictMaintenance::SetScreenForManualRegionalDistrictSelection() {
    setMode(groupOf(true), ChoiceMode::Manual);
}

void TRegionalDistrictMaintenance::SetScreenForNormalMunicipalitySelection() {
    setMode(groupOf(false), ChoiceMode::List);
}

void TRegionalDistrictMaintenance::SetScreenForManualMunicipalitySelection() {
    setMode(groupOf(false), ChoiceMode::Manual);
}

// ---- Handlers ----

void TRegionalDistrictMaintenance::FormShow() {
    // The header decides the kind, the list text, the override state and any code or name to show.
    const DistrictOpening opening = openDistrictChoice(document_.header());
    const bool manual = opening.mode == ChoiceMode::Manual;
    // The list text first: its change fills the group's fields, which the opening then sets.
    if (opening.kind == DistrictKind::RegionalDistrict) {
        ui_->RadioButton_RD->setChecked(true);
        IAmaRegionalDistrict();
        setListText(ui_->ComboBox_RegionalDistrict, toQString(opening.listText));
        // The check box and the group's mode are set from the same opening, so they agree even
        // though the click handler is not run.
        ui_->CheckBox_Override->setChecked(opening.overrideChecked());
        if (manual)
            SetScreenForManualRegionalDistrictSelection();
        else
            SetScreenForNormalRegionalDistrictSelection();
    } else {
        ui_->RadioButton_Muni->setChecked(true);
        IAmaMunicipality();
        setListText(ui_->ComboBox_Municipality, toQString(opening.listText));
        ui_->CheckBox_Override_Muni->setChecked(opening.overrideChecked());
        if (manual)
            SetScreenForManualMunicipalitySelection();
        else
            SetScreenForNormalMunicipalitySelection();
    }
    // All four fields are set if given, whichever kind is shown, and only after the list text.
    // That way the opening's values replace what fillFromList put there.
    setIfGiven(ui_->Edit_RegionalDistrict_Code, opening.regionalDistrictCode);
    setIfGiven(ui_->Edit_RegionalDistrict_Name, opening.regionalDistrictName);
    setIfGiven(ui_->Edit_Municipality_Code, opening.municipalityCode);
    setIfGiven(ui_->Edit_Municipality_Name, opening.municipalityName);
    // The kind choice is one Tab stop (the arrow keys move within it), and the stop is the
    // button that last had the focus: give it to the kind of this opening.
    (opening.kind == DistrictKind::RegionalDistrict ? ui_->RadioButton_RD : ui_->RadioButton_Muni)
        ->setFocus(Qt::OtherFocusReason);
    // Only one group is visible, so the dialog is resized to the group this opening shows.
    adjustSize();
}

void TRegionalDistrictMaintenance::RadioButton_RDClick() {
    IAmaRegionalDistrict();
}

void TRegionalDistrictMaintenance::RadioButton_MuniClick() {
    IAmaMunicipality();
}

void TRegionalDistrictMaintenance::CheckBox_OverrideClick() {
    // The box's state after the click decides the mode, so the mode always follows what the box
    // shows.
    if (ui_->CheckBox_Override->isChecked())
        SetScreenForManualRegionalDistrictSelection();
    else
        SetScreenForNormalRegionalDistrictSelection();
}

void TRegionalDistrictMaintenance::CheckBox_Override_MuniClick() {
    if (ui_->CheckBox_Override_Muni->isChecked())
        SetScreenForManualMunicipalitySelection();
    else
        SetScreenForNormalMunicipalitySelection();
}

void TRegionalDistrictMaintenance::ComboBox_RegionalDistrictChange() {
    fillFromList(DistrictKind::RegionalDistrict, ui_->ComboBox_RegionalDistrict,
                 ui_->Edit_RegionalDistrict_Code, ui_->Edit_RegionalDistrict_Name);
}

void TRegionalDistrictMaintenance::ComboBox_MunicipalityChange() {
    fillFromList(DistrictKind::Municipality, ui_->ComboBox_Municipality,
                 ui_->Edit_Municipality_Code, ui_->Edit_Municipality_Name);
}

void TRegionalDistrictMaintenance::Edit_RegionalDistrict_CodeExit(QWidget *sender) {
    // The cast skips a sender that is not a line edit, so only a text field is trimmed.
    if (auto *field = qobject_cast<QLineEdit *>(sender))
        trimField(field);
}

void TRegionalDistrictMaintenance::Edit_RegionalDistrict_NameExit(QWidget *sender) {
    if (auto *field = qobject_cast<QLineEdit *>(sender))
        trimField(field);
}

void TRegionalDistrictMaintenance::Timer_OK_ButtonTimer() {
    // Only the shown group is checked, with its mode taken from its own override box. A hidden
    // group's contents have no effect on OK.
    const bool regional = regionalChecked();
    const DistrictGroupControls g = groupOf(regional);
    ui_->Button_OK->setEnabled(
        canConfirmDistrict(regional ? DistrictKind::RegionalDistrict : DistrictKind::Municipality,
                           g.override->isChecked() ? ChoiceMode::Manual : ChoiceMode::List,
                           fromQString(g.list->currentText()), fromQString(g.code->text()),
                           fromQString(g.name->text())));
}

void TRegionalDistrictMaintenance::Button_OKClick() {
    const bool regional = regionalChecked();
    const DistrictGroupControls g = groupOf(regional);
    // Only the code and name fields are passed on. In list mode these are the values fillFromList
    // took from the row, so the list text itself is never stored. The change goes through the undo
    // stack, so the user can undo it.
    edits_.changeDistrict(confirmDistrict(
        document_.header(), regional ? DistrictKind::RegionalDistrict : DistrictKind::Municipality,
        fromQString(g.code->text()), fromQString(g.name->text())));
    accept();
}

void TRegionalDistrictMaintenance::Button_CancelClick() {
    reject();
}

} // namespace drovan::ui
