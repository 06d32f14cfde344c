/*
 * Binds the charge fields of the Add and Change dialogs to the core's entry rules. On leaving a
 * field, the text is cleaned and put back. Typing in the note rebuilds the explanation label.
 * Clicking a type button recomputes the note and explanation for that type. `type_` holds the
 * chosen type, and fillEntry and showVerdict read the controls and set their colours and notices.
 * Free helpers convert control text to std::string and put changed text back.
 */
#include "widgets/ChargeEntryFields.h"

#include "entry/ChargeRules.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "widgets/Colours.h"
#include "widgets/EntryFields.h"
#include "widgets/FocusExit.h"
#include "widgets/TypingLimit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace drovan::ui {

// The dialog is the parent, so this object is deleted with it.
ChargeEntryFields::ChargeEntryFields(const Controls &controls)
    : QObject(controls.dialog), c_(controls) {
    using F = ChargeEntryFields;
    onExit(c_.name, this, &F::Edit_NameExit);
    onExit(c_.amount, this, &F::Edit_Payment_AmountExit);
    connect(c_.note, &QLineEdit::textChanged, this, &F::Edit_Explanation_NoteChange);
    onExit(c_.note, this, &F::Edit_Explanation_NoteExit);
    connect(c_.garbage, &QRadioButton::clicked, this, &F::RadioButton_GarbageClick);
    connect(c_.sewer, &QRadioButton::clicked, this, &F::RadioButton_SewerClick);
    connect(c_.water, &QRadioButton::clicked, this, &F::RadioButton_WaterClick);
    connect(c_.other, &QRadioButton::clicked, this, &F::RadioButton_OtherClick);
}

void ChargeEntryFields::Edit_NameExit() {
    putBack(c_.name, CleanEntryText(textOf(c_.name)));
}

void ChargeEntryFields::Edit_Payment_AmountExit() {
    // The amount is normalised with the dialog locale's decimal separator. An out-of-range amount
    // only switches the confirm button off here; nothing in this method switches it back on.
    const AmountEntry amount = NormaliseAmountEntry(textOf(c_.amount), decimalSeparator());
    putBack(c_.amount, amount.text);
    if (!amount.inRange)
        c_.confirm->setEnabled(false);
}

void ChargeEntryFields::Edit_Explanation_NoteChange() {
    // Rebuilt on every keystroke from the current type and note.
    c_.explanation->setText(toQString(ComposeExplanation(type_, textOf(c_.note))));
}

void ChargeEntryFields::Edit_Explanation_NoteExit() {
    putBack(c_.note, CleanEntryText(textOf(c_.note)));
}

ExplanationType ChargeEntryFields::type() const {
    return type_;
}

void ChargeEntryFields::chooseType(ExplanationType type) {
    // `type_` is set before the button is checked. chooseType does not call pickType, so setting a
    // type in code does not rewrite the note.
    type_ = type;
    radioOf(type)->setChecked(true);
    limitTyping(c_.note, static_cast<int>(ExplanationNoteLimit(type)));
}

// Other, and any value not listed, maps to the Other button.
QRadioButton *ChargeEntryFields::radioOf(ExplanationType type) const {
    switch (type) {
    case ExplanationType::Garbage:
        return c_.garbage;
    case ExplanationType::Sewer:
        return c_.sewer;
    case ExplanationType::Water:
        return c_.water;
    case ExplanationType::Other:
        break;
    }
    return c_.other;
}

void ChargeEntryFields::RadioButton_GarbageClick() {
    pickType(ExplanationType::Garbage);
}

void ChargeEntryFields::RadioButton_SewerClick() {
    pickType(ExplanationType::Sewer);
}

void ChargeEntryFields::RadioButton_WaterClick() {
    pickType(ExplanationType::Water);
}

void ChargeEntryFields::RadioButton_OtherClick() {
    pickType(ExplanationType::Other);
}

void ChargeEntryFields::pickType(ExplanationType type) {
    // Picking the type already chosen changes nothing, so a long note read back stays whole.
    if (type == type_)
        return;
    // The selection is worked out from the note as it stands, before chooseType sets the new
    // type's typing limit on the field.
    const ExplanationSelection selection = SelectExplanationType(type, textOf(c_.note));
    chooseType(type);
    setTextUncut(c_.note, toQString(selection.note));
    c_.explanation->setText(toQString(selection.explanation));
}

std::string ChargeEntryFields::decimalSeparator() const {
    return separatorsOf(c_.dialog->locale()).decimal;
}

// Every value is read from the controls as shown, except the type, which comes from `type_`.
void ChargeEntryFields::fillEntry(ChargeEntry &entry) const {
    entry.name = textOf(c_.name);
    entry.amount = textOf(c_.amount);
    entry.type = type_;
    entry.note = textOf(c_.note);
    entry.explanation = textOf(c_.explanation);
}

void ChargeEntryFields::showVerdict(FieldColour name, FieldColour amount,
                                    std::optional<FieldColour> note, bool amountInvalidShown,
                                    bool mustEnterExplanationShown) const {
    colours::setBackground(c_.name, colourOf(name));
    colours::setBackground(c_.amount, colourOf(amount));
    // With no note colour given, the note keeps its current background.
    if (note)
        colours::setBackground(c_.note, colourOf(*note));
    c_.amountInvalid->setVisible(amountInvalidShown);
    c_.mustEnterExplanation->setVisible(mustEnterExplanationShown);
}

std::string textOf(const QLineEdit *field) {
    return fromQString(field->text());
}

std::string textOf(const QLabel *label) {
    return fromQString(label->text());
}

std::string textOf(const QComboBox *box) {
    return fromQString(box->currentText());
}

void putBack(QLineEdit *field, const std::string &text) {
    const QString shown = toQString(text);
    // Setting text only when it differs keeps the cursor and the field's own undo history when
    // nothing changed.
    if (field->text() != shown)
        setTextUncut(field, shown);
}

void putBack(QComboBox *box, const std::string &text) {
    const QString shown = toQString(text);
    if (box->currentText() != shown)
        box->setEditText(shown);
}

} // namespace drovan::ui
