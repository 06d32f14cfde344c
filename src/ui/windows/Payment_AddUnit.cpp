/*
 * Runs the add-charge window. The collection district and jurisdiction lists come from the
 * reference lists, and the jurisdiction list is either narrowed to the chosen district or shown in
 * full. The shared charge-entry fields handle the name, amount, explanation type and note. The
 * callback given to TimedDialog calls runCheck. It gathers the entry and both lists' rows, asks
 * CheckAddEntry for a verdict against the document's charges, and paints each control and the Add
 * button from it. FormShow restores the stored preferences in a fixed order; prepared_ stops
 * district edits from reloading the jurisdictions until the lists have been loaded once.
 */
#include "windows/Payment_AddUnit.h"

#include "ui_Payment_AddUnit.h"
#include "undo/DocumentUndo.h"

#include "document/CollectionDocument.h"
#include "document/Text.h"
#include "entry/AddPreferences.h"
#include "entry/ChargeRules.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "reference/ReferenceLists.h"
#include "widgets/ChargeEntryFields.h"
#include "widgets/Colours.h"
#include "widgets/EntryFields.h"
#include "widgets/FocusExit.h"
#include "widgets/RadioTabStop.h"
#include "widgets/TypingLimit.h"

#include <QLineEdit>

#include <string>
#include <vector>

namespace drovan::ui {
namespace {

// Every item's text in list order, not only the text shown in the edit box.
std::vector<std::string> rowsOf(const QComboBox *list) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i)
        rows.push_back(fromQString(list->itemText(i)));
    return rows;
}

} // namespace

TPayment_Add::TPayment_Add(Services services, CollectionDocument &document, DocumentUndo &edits,
                           QWidget *parent)
    : TimedDialog(
          QStringLiteral("Timer_Payment_Add"), [this] { Timer_Payment_AddTimer(); }, parent),
      services_(services), document_(document), edits_(edits),
      ui_(std::make_unique<Ui::TPayment_Add>()) {
    ui_->setupUi(this);
    // Each call links one group of radio buttons for Tab focus.
    tabStopFollowsCheck(
        {ui_->RadioButton_Jurisdiction_Filter_By_CD, ui_->RadioButton_Jurisdiction_NO_Filter});
    tabStopFollowsCheck({ui_->RadioButton_Garbage, ui_->RadioButton_Sewer, ui_->RadioButton_Water,
                         ui_->RadioButton_Other});
    Ui::TPayment_Add &u = *ui_;
    fields_ = new ChargeEntryFields(ChargeEntryFields::Controls{
        this, u.Edit_Name, u.Edit_Payment_Amount, u.Edit_Explanation_Note, u.Label_Explanation,
        u.RadioButton_Garbage, u.RadioButton_Sewer, u.RadioButton_Water, u.RadioButton_Other,
        u.Label_Payment_Note, u.Label_Must_Enter_Explanation, u.Button_Payment_Add});
    useFixedPitch({ui_->Label_Mask, ui_->Edit_Folio_Number, ui_->Label2, ui_->Label3});
    upperCaseTyping(ui_->Edit_Name);
    upperCaseTyping(ui_->Edit_Explanation_Note);
    // Without a completer, typing in these boxes is not completed from their items.
    for (QComboBox *box : {ui_->ComboBox_Collection_District, ui_->ComboBox_Jurisdiction})
        box->setCompleter(nullptr);
    connectHandlers();
}

// Defined here, where Ui::TPayment_Add is complete, so ui_'s unique_ptr can delete it.
TPayment_Add::~TPayment_Add() = default;

void TPayment_Add::connectHandlers() {
    using D = TPayment_Add;
    Ui::TPayment_Add &u = *ui_;
    // clicked comes from the user, not from setChecked, which is why FormShow calls these handlers
    // itself.
    connect(u.RadioButton_Jurisdiction_Filter_By_CD, &QRadioButton::clicked, this,
            &D::RadioButton_Jurisdiction_Filter_By_CDClick);
    connect(u.RadioButton_Jurisdiction_NO_Filter, &QRadioButton::clicked, this,
            &D::RadioButton_Jurisdiction_NO_FilterClick);
    // Typed or picked by the user; the program's own changes of the text reload nothing.
    connect(u.ComboBox_Collection_District->lineEdit(), &QLineEdit::textEdited, this,
            &D::ComboBox_Collection_DistrictChange);
    connect(u.ComboBox_Collection_District, &QComboBox::textActivated, this,
            &D::ComboBox_Collection_DistrictChange);
    onExit(u.ComboBox_Collection_District, this, &D::ComboBox_Collection_DistrictExit);
    onExit(u.ComboBox_Jurisdiction, this, &D::ComboBox_JurisdictionExit);
    onExit(u.Edit_Folio_Number, this, &D::Edit_Folio_NumberExit);
    connect(u.Button_Payment_Add, &QPushButton::clicked, this, &D::Button_Payment_AddClick);
    connect(u.Button_Payment_Cancel, &QPushButton::clicked, this, &D::Button_Payment_CancelClick);
}

void TPayment_Add::FormShow() {
    Ui::TPayment_Add &u = *ui_;

    // 1 (the timer starts once the preparation is done)
    u.Edit_Explanation_Note->clear();
    // Off from the start, so a timer tick during preparation cannot meet an enabled button.
    u.Button_Payment_Add->setEnabled(false);

    // 2
    const AddPreferences stored = readAddPreferences(services_.settings);
    const bool filter = stored.filterByCollectionDistrict;

    // 3: choosing a button that was not chosen runs its handler.
    QRadioButton *filterButton =
        filter ? u.RadioButton_Jurisdiction_Filter_By_CD : u.RadioButton_Jurisdiction_NO_Filter;
    // A button that was already chosen keeps its state and does not run its handler again; the
    // enabled state is still set just below.
    const bool wasChosen = filterButton->isChecked();
    filterButton->setChecked(true);
    // Set whether or not the handler runs, so the district controls always match the stored
    // choice.
    setCollectionDistrictEnabled(filter);
    if (!wasChosen) {
        if (filter)
            RadioButton_Jurisdiction_Filter_By_CDClick();
        else
            RadioButton_Jurisdiction_NO_FilterClick();
    }

    // 4, 5
    prepared_ = false;
    u.ComboBox_Collection_District->clear();
    for (std::string_view row : rows(ReferenceList::CollectionDistrict))
        u.ComboBox_Collection_District->addItem(toQString(trimView(row)));

    // 6
    if (stored.prepopulateCollectionDistrict) {
        u.ComboBox_Collection_District->setEditText(toQString(trimView(stored.collectionDistrict)));
    } else {
        u.ComboBox_Collection_District->setCurrentIndex(0);
        // When the list is empty, itemText(0) is an empty string and the edit text is cleared.
        u.ComboBox_Collection_District->setEditText(u.ComboBox_Collection_District->itemText(0));
    }
    u.CheckBox_Collection_District_Prepopulate->setChecked(stored.prepopulateCollectionDistrict);

    // 7, 8
    Load_Jur_Combo();
    prepared_ = true;

    // 9
    u.CheckBox_Jurisdiction_Prepopulate->setChecked(stored.prepopulateJurisdiction);
    if (stored.prepopulateJurisdiction)
        u.ComboBox_Jurisdiction->setEditText(toQString(trimView(stored.jurisdiction)));
    else
        u.ComboBox_Jurisdiction->setEditText(u.ComboBox_Jurisdiction->count() > 0
                                                 ? u.ComboBox_Jurisdiction->itemText(0)
                                                 : QString());

    // 10
    for (QLineEdit *field : {u.Edit_Folio_Number, u.Edit_Name, u.Edit_Payment_Amount}) {
        field->clear();
        colours::setBackground(field, colours::yellow);
    }
    u.Label_Folio_Number_Duplicate->hide();
    u.Label_Payment_Note->hide();
    u.Label_Folio_BCA->clear();

    // 11
    u.CheckBox_Explanation->setChecked(stored.prepopulateExplanation);
    if (stored.prepopulateExplanation) {
        fields_->chooseType(stored.explanationType);
        setTextUncut(u.Edit_Explanation_Note, toQString(stored.explanationNote));
        // An empty stored note gets the same yellow as a cleared one.
        colours::setBackground(u.Edit_Explanation_Note,
                               stored.explanationNote.empty() ? colours::yellow : colours::white);
        u.Label_Explanation->setText(
            toQString(ComposeExplanation(fields_->type(), stored.explanationNote)));
    } else {
        fields_->chooseType(ExplanationType::Garbage);
        u.Edit_Explanation_Note->clear();
        colours::setBackground(u.Edit_Explanation_Note, colours::yellow);
        // Shown as a charge stores it: "GARBAGE", without the blank an empty note leaves.
        u.Label_Explanation->setText(
            toQString(trim(ComposeExplanation(ExplanationType::Garbage, {}))));
    }

    // 12
    u.Label_Must_Enter_Explanation->hide();
    u.Button_Payment_Add->setEnabled(false);
    u.Edit_Folio_Number->setFocus();
}

// All four district controls go on or off together with the filter choice.
void TPayment_Add::setCollectionDistrictEnabled(bool enabled) {
    Ui::TPayment_Add &u = *ui_;
    for (QWidget *control : std::initializer_list<QWidget *>{
             u.Label_Collection_District, u.ComboBox_Collection_District,
             u.Label_Collection_District_Required, u.CheckBox_Collection_District_Prepopulate})
        control->setEnabled(enabled);
}

void TPayment_Add::RadioButton_Jurisdiction_Filter_By_CDClick() {
    setCollectionDistrictEnabled(true);
    colours::setBackground(ui_->ComboBox_Collection_District, colours::white);
    // Load_Jur_Combo reads which radio button is checked, so it has to run after the click has
    // changed the check.
    Load_Jur_Combo();
}

void TPayment_Add::RadioButton_Jurisdiction_NO_FilterClick() {
    setCollectionDistrictEnabled(false);
    colours::setBackground(ui_->ComboBox_Collection_District, colours::silver);
    Load_Jur_Combo();
}

void TPayment_Add::Load_Jur_Combo() {
    QComboBox *list = ui_->ComboBox_Jurisdiction;
    // When filtered, the list holds only the district's jurisdictions and the text becomes the
    // trimmed first one. Anything typed is dropped, and the text is empty when the district has
    // none.
    if (ui_->RadioButton_Jurisdiction_Filter_By_CD->isChecked()) {
        list->clear();
        for (std::string_view row :
             JurisdictionsOfCollectionDistrict(textOf(ui_->ComboBox_Collection_District)))
            list->addItem(toQString(row));
        list->setEditText(list->count() > 0 ? toQString(trimView(fromQString(list->itemText(0))))
                                            : QString());
        return;
    }
    // When unfiltered, the typed text is kept unless it is blank: "  " is replaced by the trimmed
    // first item of the full list.
    const QString remembered = list->currentText();
    list->clear();
    for (std::string_view row : rows(ReferenceList::Jurisdiction))
        list->addItem(toQString(row));
    if (!trimView(fromQString(remembered)).empty())
        list->setEditText(remembered);
    else
        list->setEditText(toQString(trimView(fromQString(list->itemText(0)))));
}

void TPayment_Add::ComboBox_Collection_DistrictChange() {
    // The full reload also replaces the jurisdiction text when the list is filtered.
    if (prepared_)
        Load_Jur_Combo();
}

void TPayment_Add::ComboBox_Collection_DistrictExit() {
    // On leaving, the box gets its cleaned text back.
    putBack(ui_->ComboBox_Collection_District,
            CleanEntryText(textOf(ui_->ComboBox_Collection_District)));
}

void TPayment_Add::ComboBox_JurisdictionExit() {
    putBack(ui_->ComboBox_Jurisdiction, CleanEntryText(textOf(ui_->ComboBox_Jurisdiction)));
}

void TPayment_Add::Edit_Folio_NumberExit() {
    // The folio is normalised against the jurisdiction text as it stands at that moment. Changing
    // the jurisdiction later does not normalise the folio again.
    putBack(ui_->Edit_Folio_Number, NormaliseFolioEntry(textOf(ui_->Edit_Folio_Number),
                                                        textOf(ui_->ComboBox_Jurisdiction)));
}

std::string TPayment_Add::decimalSeparator() const {
    return fields_->decimalSeparator();
}

// The district, jurisdiction and folio come from this window's controls, and fillEntry adds the
// name, amount, type and note.
ChargeEntry TPayment_Add::entry() const {
    const Ui::TPayment_Add &u = *ui_;
    ChargeEntry e;
    e.collectionDistrict = textOf(u.ComboBox_Collection_District);
    e.jurisdiction = textOf(u.ComboBox_Jurisdiction);
    e.folioNumber = textOf(u.Edit_Folio_Number);
    fields_->fillEntry(e);
    return e;
}

bool TPayment_Add::runCheck() {
    Ui::TPayment_Add &u = *ui_;
    // The verdict sees the filter choice and every row of both lists, not only the selected items.
    const AddEntryLists lists{u.RadioButton_Jurisdiction_Filter_By_CD->isChecked(),
                              rowsOf(u.ComboBox_Collection_District),
                              rowsOf(u.ComboBox_Jurisdiction)};
    const AddEntryVerdict v =
        CheckAddEntry(entry(), lists, document_.charges(), decimalSeparator());
    // When the verdict gives no district colour, the box keeps the white or silver set by the
    // filter handlers.
    if (v.collectionDistrict)
        colours::setBackground(u.ComboBox_Collection_District, colourOf(*v.collectionDistrict));
    colours::setBackground(u.ComboBox_Jurisdiction, colourOf(v.jurisdiction));
    colours::setBackground(u.Edit_Folio_Number, colourOf(v.folioNumber));
    fields_->showVerdict(v.name, v.amount, v.note, v.amountInvalidShown,
                         v.mustEnterExplanationShown);
    u.Label_Folio_Number_Duplicate->setVisible(v.duplicateShown);
    u.Label_Mask->setText(toQString(v.mask));
    u.Label_Folio_BCA->setText(toQString(v.folioBca));
    // The button follows the verdict on every run, and the same answer is returned to
    // Button_Payment_AddClick.
    u.Button_Payment_Add->setEnabled(v.ready);
    return v.ready;
}

void TPayment_Add::Timer_Payment_AddTimer() {
    runCheck();
}

void TPayment_Add::Button_Payment_AddClick() {
    Ui::TPayment_Add &u = *ui_;
    // Disabled first: a second click queued behind this one finds the button off.
    u.Button_Payment_Add->setEnabled(false);
    // The fields as they stand now, not as the last timer run saw them: leaving a field on the
    // way to this button may have changed its text. A duplicate is refused here silently.
    // The check leaves the button off when it refuses.
    if (!runCheck())
        return;
    // It stays off until the dialog closes.
    u.Button_Payment_Add->setEnabled(false);

    // Read after the check, so the charge and the stored preferences carry the values that were
    // just accepted.
    const ChargeEntry e = entry();
    // The next opening's preferences, written together. A store that refuses them costs the user
    // only the pre-filling, so the charge is added all the same and entry stays free of messages.
    (void)writeAddPreferences(
        services_.settings,
        AddPreferences{u.RadioButton_Jurisdiction_Filter_By_CD->isChecked(),
                       u.CheckBox_Collection_District_Prepopulate->isChecked(),
                       e.collectionDistrict, u.CheckBox_Jurisdiction_Prepopulate->isChecked(),
                       e.jurisdiction, u.CheckBox_Explanation->isChecked(), e.type, e.note});

    // The amount is read with the same decimal separator the check used.
    edits_.addCharge(ChargeOfEntry(e, decimalSeparator()));
    accept();
}

void TPayment_Add::Button_Payment_CancelClick() {
    // Nothing is written and no charge is added.
    reject();
}

} // namespace drovan::ui
