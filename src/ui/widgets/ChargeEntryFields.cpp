#include "widgets/ChargeEntryFields.h"

#include "entry/ChargeRules.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "widgets/Colours.h"
#include "widgets/EntryFields.h"
#include "widgets/TypingLimit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace drovan::ui {

ChargeEntryFields::ChargeEntryFields(const Controls &controls) : c_(controls) {}

void ChargeEntryFields::nameExit() {
    putBack(c_.name, CleanEntryText(textOf(c_.name)));
}

void ChargeEntryFields::amountExit() {
    const AmountEntry amount = NormaliseAmountEntry(textOf(c_.amount), decimalSeparator());
    putBack(c_.amount, amount.text);
    if (!amount.inRange)
        c_.confirm->setEnabled(false);
}

void ChargeEntryFields::noteChange() {
    c_.explanation->setText(toQString(ComposeExplanation(type_, textOf(c_.note))));
}

void ChargeEntryFields::noteExit() {
    putBack(c_.note, CleanEntryText(textOf(c_.note)));
}

ExplanationType ChargeEntryFields::type() const {
    return type_;
}

void ChargeEntryFields::chooseType(ExplanationType type) {
    type_ = type;
    radioOf(type)->setChecked(true);
    limitTyping(c_.note, static_cast<int>(ExplanationNoteLimit(type)));
}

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

void ChargeEntryFields::pickType(ExplanationType type) {
    // Picking the type already chosen changes nothing, so a long note read back stays whole.
    if (type == type_)
        return;
    const ExplanationSelection selection = SelectExplanationType(type, textOf(c_.note));
    chooseType(type);
    setTextUncut(c_.note, toQString(selection.note));
    c_.explanation->setText(toQString(selection.explanation));
}

std::string ChargeEntryFields::decimalSeparator() const {
    return separatorsOf(c_.dialog->locale()).decimal;
}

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
    if (field->text() != shown)
        setTextUncut(field, shown);
}

void putBack(QComboBox *box, const std::string &text) {
    const QString shown = toQString(text);
    if (box->currentText() != shown)
        box->setEditText(shown);
}

} // namespace drovan::ui
