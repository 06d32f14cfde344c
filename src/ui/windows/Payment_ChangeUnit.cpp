#include "windows/Payment_ChangeUnit.h"

#include "ui_Payment_ChangeUnit.h"
#include "undo/DocumentUndo.h"

#include "document/CollectionDocument.h"
#include "document/Text.h"
#include "entry/ChargeRules.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "widgets/ChargeEntryFields.h"
#include "widgets/Colours.h"
#include "widgets/EntryFields.h"
#include "widgets/RadioTabStop.h"
#include "widgets/TypingLimit.h"

#include <QLineEdit>

namespace drovan::ui {

TPayment_Change::TPayment_Change(CollectionDocument &document, DocumentUndo &edits, QWidget *parent)
    : TimedDialog(
          QStringLiteral("Timer_Payment_Change"), [this] { Timer_Payment_ChangeTimer(); }, parent),
      document_(document), edits_(edits), ui_(std::make_unique<Ui::TPayment_Change>()) {
    ui_->setupUi(this);
    tabStopFollowsCheck({ui_->RadioButton_Garbage, ui_->RadioButton_Sewer, ui_->RadioButton_Water,
                         ui_->RadioButton_Other});
    Ui::TPayment_Change &u = *ui_;
    fields_ = new ChargeEntryFields(ChargeEntryFields::Controls{
        this, u.Edit_Name, u.Edit_Payment_Amount, u.Edit_Explanation_Note, u.Label_Explanation,
        u.RadioButton_Garbage, u.RadioButton_Sewer, u.RadioButton_Water, u.RadioButton_Other,
        u.Label_Payment_Note, u.Label_Must_Enter_Explanation, u.Button_Payment_Change});
    useFixedPitch({ui_->Label2, ui_->Label3});
    upperCaseTyping(ui_->Edit_Name);
    upperCaseTyping(ui_->Edit_Explanation_Note);
    connectHandlers();
}

TPayment_Change::~TPayment_Change() = default;

void TPayment_Change::connectHandlers() {
    using D = TPayment_Change;
    Ui::TPayment_Change &u = *ui_;
    connect(u.Button_Payment_Change, &QPushButton::clicked, this, &D::Button_Payment_ChangeClick);
    connect(u.Button_Payment_Cancel, &QPushButton::clicked, this, &D::Button_Payment_CancelClick);
}

void TPayment_Change::FormShow() {
    Ui::TPayment_Change &u = *ui_;
    matchCount_ = 0;
    const auto current = document_.charges().currentRow();
    // The main window opens the dialog only on a charge; without one there is nothing to show
    // and nothing the Change could act on.
    const ChargeRecord row = current ? document_.charges().row(*current) : ChargeRecord{};
    if (current)
        opening_ = std::make_unique<ChangeOpening>(
            ChangeOpening{row.Jurisdiction, row.Folio_Number, row.Explanation, row.Payment_Amount});
    else
        opening_.reset();

    setTextUncut(u.Edit_Jurisdiction, toQString(row.Jurisdiction));
    setTextUncut(u.Edit_Folio_Number, toQString(row.Folio_Number));
    setTextUncut(u.Edit_Name, toQString(row.Name));
    // Every digit of the stored amount, so that a Change never alters an amount left alone.
    setTextUncut(u.Edit_Payment_Amount,
                 current ? toQString(row.Payment_Amount.toPlain(decimalSeparator())) : QString());

    // The type's limit applies to further typing; a longer note read from a file shows whole,
    // and so does the explanation as stored until the user edits the note or the type.
    fields_->chooseType(explanationTypeOf(row.Explanation_Button));
    setTextUncut(u.Edit_Explanation_Note, toQString(row.Explanation_Note));
    u.Label_Explanation->setText(toQString(row.Explanation));

    const ChargeLocation location = LocateChargeForChange(row.Jurisdiction, decimalSeparator());
    setTextUncut(u.Edit_Collection_District, toQString(location.collectionDistrict.text));
    colours::setBackground(u.Edit_Collection_District,
                           colourOf(location.collectionDistrict.colour));
    setTextUncut(u.Edit_Jurisdiction, toQString(location.jurisdiction.text));
    colours::setBackground(u.Edit_Jurisdiction, colourOf(location.jurisdiction.colour));

    // Nothing of an earlier opening's check shows before this opening's first run.
    for (QLineEdit *field : {u.Edit_Name, u.Edit_Payment_Amount, u.Edit_Explanation_Note})
        colours::setBackground(field, colours::white);
    u.Label_Folio_Number_Duplicate->hide();
    u.Label_Folio_Number_Duplicate2->hide();

    u.Label_Folio_BCA->clear();
    u.Label_Payment_Note->hide();
    u.Label_Must_Enter_Explanation->hide();
    u.Button_Payment_Change->setEnabled(opening_ != nullptr);
    u.Edit_Name->setFocus();
}

std::string TPayment_Change::decimalSeparator() const {
    return fields_->decimalSeparator();
}

ChargeEntry TPayment_Change::entry() const {
    const Ui::TPayment_Change &u = *ui_;
    ChargeEntry e;
    e.collectionDistrict = textOf(u.Edit_Collection_District);
    e.jurisdiction = textOf(u.Edit_Jurisdiction);
    e.folioNumber = textOf(u.Edit_Folio_Number);
    fields_->fillEntry(e);
    return e;
}

bool TPayment_Change::runCheck() {
    Ui::TPayment_Change &u = *ui_;
    if (!opening_) {
        u.Button_Payment_Change->setEnabled(false);
        return false;
    }
    const ChangeEntryVerdict v =
        CheckChangeEntry(entry(), *opening_, document_.charges(), decimalSeparator());
    matchCount_ = v.matchCount;
    fields_->showVerdict(v.name, v.amount, v.note, v.amountInvalidShown,
                         v.mustEnterExplanationShown);
    if (v.duplicateShown)
        u.Label_Folio_Number_Duplicate->setVisible(*v.duplicateShown);
    u.Label_Folio_Number_Duplicate2->setVisible(v.duplicate2Shown);
    u.Button_Payment_Change->setEnabled(v.ready);
    return v.ready;
}

void TPayment_Change::Timer_Payment_ChangeTimer() {
    runCheck();
}

void TPayment_Change::Button_Payment_ChangeClick() {
    Ui::TPayment_Change &u = *ui_;
    // The fields as they stand now: leaving a field on the way to this button may have changed
    // its text since the last timer run.
    if (!runCheck())
        return;
    const auto current = document_.charges().currentRow();
    if (!current)
        return;
    // The document applies the difference to the total in the same step.
    edits_.changeCurrentCharge(
        ChangedCharge(document_.charges().row(*current), entry(), decimalSeparator()));
    u.Button_Payment_Change->setEnabled(false);
    accept();
}

void TPayment_Change::Button_Payment_CancelClick() {
    reject();
}

} // namespace drovan::ui
