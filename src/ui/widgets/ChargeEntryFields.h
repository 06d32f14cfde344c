#pragma once

#include <QObject>

#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace drovan {
enum class ExplanationType;
enum class FieldColour;
struct ChargeEntry;
} // namespace drovan

namespace drovan::ui {

// The name, amount, explanation type and note of a charge, which the Add and the Change dialog
// show alike. Bound to the dialog's own controls, it connects their leave-field rules, the note's
// change and the type picking, and applies the part of each check's verdict that concerns them;
// the rules are the core's.
class ChargeEntryFields final : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QWidget *dialog = nullptr; // its locale gives the decimal separator; owns this object
        QLineEdit *name = nullptr;
        QLineEdit *amount = nullptr;
        QLineEdit *note = nullptr;
        QLabel *explanation = nullptr;
        QRadioButton *garbage = nullptr;
        QRadioButton *sewer = nullptr;
        QRadioButton *water = nullptr;
        QRadioButton *other = nullptr;
        QLabel *amountInvalid = nullptr;
        QLabel *mustEnterExplanation = nullptr;
        // Add or Change: switched off when the amount left is out of range.
        QPushButton *confirm = nullptr;
    };

    explicit ChargeEntryFields(const Controls &controls);

    ExplanationType type() const;
    // Chooses the type's button and gives the note the type's typing limit.
    void chooseType(ExplanationType type);

    std::string decimalSeparator() const;
    // The name, amount, type, note and explanation as the controls hold them.
    void fillEntry(ChargeEntry &entry) const;
    // A check's verdict on these fields; an empty note colour leaves the note as it is.
    void showVerdict(FieldColour name, FieldColour amount, std::optional<FieldColour> note,
                     bool amountInvalidShown, bool mustEnterExplanationShown) const;

private Q_SLOTS:
    void Edit_NameExit();
    void Edit_Payment_AmountExit();
    void Edit_Explanation_NoteChange();
    void Edit_Explanation_NoteExit();
    void RadioButton_GarbageClick();
    void RadioButton_SewerClick();
    void RadioButton_WaterClick();
    void RadioButton_OtherClick();

private:
    QRadioButton *radioOf(ExplanationType type) const;
    // What picking a type does: the note is cut to the new limit.
    void pickType(ExplanationType type);

    Controls c_;
    ExplanationType type_{};
};

std::string textOf(const QLineEdit *field);
std::string textOf(const QLabel *label);
std::string textOf(const QComboBox *box);

// A leave-field rule applied to a text field: only a changed text is put back, so the cursor and
// the user's undo history stay when nothing changes.
void putBack(QLineEdit *field, const std::string &text);
void putBack(QComboBox *box, const std::string &text);

} // namespace drovan::ui
