/*
 * Runs the tax year dialog. Each showing refills the year list from today's date, puts the
 * document's year (or the one chosen for opening) in the edit field and sizes the wrapped note. A
 * TimedDialog timer and leaving the combo box both re-run SetOKButton, so OK follows what is
 * typed. OK passes the typed text through confirmTaxYear and hands the result to the undo layer
 * before closing.
 */
#include "windows/Tax_Year.h"

#include "document/CollectionDocument.h"
#include "entry/TaxYearChoice.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "ui_Tax_Year.h"
#include "undo/DocumentUndo.h"
#include "widgets/Colours.h"
#include "widgets/FocusExit.h"
#include "widgets/TypingLimit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

namespace drovan::ui {
namespace {

// Item texts of the combo box in list order, in the form canConfirmTaxYear compares them against.
std::vector<std::string> rowsOf(const QComboBox *list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i)
        rows.push_back(fromQString(list->itemText(i)));
    return rows;
}

} // namespace

TForm_Tax_Year::TForm_Tax_Year(CollectionDocument &document, DocumentUndo &edits, Clock &clock,
                               QWidget *parent)
    : TimedDialog(
          QStringLiteral("Timer_Tax_Year"), [this] { Timer_Tax_YearTimer(); }, parent),
      ui_(std::make_unique<Ui::TForm_Tax_Year>()), document_(document), edits_(edits),
      clock_(clock) {
    ui_->setupUi(this);
    colours::setBackground(this, colours::moneyGreen);
    colours::setBackground(ui_->GroupBox_Tax_Year, colours::skyBlue);
    colours::setTextColour(ui_->GroupBox_Tax_Year, colours::navy);
    // Typed text stays exactly as typed: no completion, and Enter adds no row.
    ui_->ComboBox_Tax_Year->setCompleter(nullptr);
    // A placeholder until FormShow puts the real year in.
    ui_->ComboBox_Tax_Year->setEditText(QStringLiteral("CCYY"));
    // Fixes the note's width at fifty 'x' advances in its own font, so a longer note wraps instead
    // of widening the window; FormShow relies on this width to work out the height.
    ui_->Label_Note->setFixedWidth(
        ui_->Label_Note->fontMetrics().horizontalAdvance(QString(50, u'x')));
    connectHandlers();
}

TForm_Tax_Year::~TForm_Tax_Year() = default;

void TForm_Tax_Year::connectHandlers() {
    using D = TForm_Tax_Year;
    onExit(ui_->ComboBox_Tax_Year, this, &D::ComboBox_Tax_YearExit);
    connect(ui_->Button_Tax_Year_OK, &QPushButton::clicked, this, &D::Button_Tax_Year_OKClick);
    connect(ui_->Button_Tax_Year_Cancel, &QPushButton::clicked, this,
            &D::Button_Tax_Year_CancelClick);
}

void TForm_Tax_Year::FormShow() {
    const Date today = clock_.today();
    // Cleared first so that the offered years follow today's date at every showing rather than
    // piling up.
    ui_->ComboBox_Tax_Year->clear();
    for (const std::string &year : offeredTaxYears(today))
        ui_->ComboBox_Tax_Year->addItem(toQString(year));
    // A loaded year is shown whole, however long.
    setTextUncut(ui_->ComboBox_Tax_Year->lineEdit(),
                 toQString(taxYearAtOpening(document_.header().taxYear, today)));
    ui_->Label_Note->setText(toQString(taxYearNote(today)));
    // A fixed-size window sizes from hints, which know nothing of wrapping: give the note the
    // height its lines take at its width.
    ui_->Label_Note->setFixedHeight(ui_->Label_Note->heightForWidth(ui_->Label_Note->width()));
    // Runs after the note's height is fixed, so the window grows to fit the wrapped note.
    adjustSize();
}

void TForm_Tax_Year::SetOKButton() {
    // OK stays enabled only while canConfirmTaxYear accepts the edit text against the offered
    // rows; the timer keeps this current while the user types.
    ui_->Button_Tax_Year_OK->setEnabled(canConfirmTaxYear(
        fromQString(ui_->ComboBox_Tax_Year->currentText()), rowsOf(ui_->ComboBox_Tax_Year)));
}

void TForm_Tax_Year::Timer_Tax_YearTimer() {
    SetOKButton();
}

void TForm_Tax_Year::ComboBox_Tax_YearExit() {
    SetOKButton();
}

void TForm_Tax_Year::Button_Tax_Year_OKClick() {
    // The new year is worked out from the document's current year and the typed text, and it goes
    // in through the undo layer before the dialog closes as accepted.
    edits_.changeTaxYear(confirmTaxYear(document_.header().taxYear,
                                        fromQString(ui_->ComboBox_Tax_Year->currentText())));
    accept();
}

void TForm_Tax_Year::Button_Tax_Year_CancelClick() {
    reject();
}

} // namespace drovan::ui
