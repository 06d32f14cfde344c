#include "widgets/EntryFields.h"

#include "entry/ChargeRules.h"
#include "platform/TextCodec.h"
#include "widgets/Colours.h"

#include <QLineEdit>
#include <QValidator>

namespace drovan::ui {
namespace {

class UpperCase final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override {
        // Character by character, so the length, and with it the cursor, never changes. A
        // letter whose capital Windows-1252 cannot hold stays as typed.
        for (QChar &c : input) {
            const QChar upper = c.toUpper();
            if (upper != c && fromQString(QString(upper)) != "?")
                c = upper;
        }
        return Acceptable;
    }
};

} // namespace

QColor colourOf(FieldColour colour) {
    switch (colour) {
    case FieldColour::White:
        return colours::white;
    case FieldColour::Yellow:
        return colours::yellow;
    case FieldColour::Red:
        return colours::red;
    case FieldColour::Silver:
        break;
    }
    return colours::silver;
}

void upperCaseTyping(QLineEdit *field) {
    field->setValidator(new UpperCase(field));
}

void useFixedPitch(std::initializer_list<QWidget *> widgets) {
    for (QWidget *widget : widgets) {
        QFont font = widget->font();
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        widget->setFont(font);
    }
}

} // namespace drovan::ui
