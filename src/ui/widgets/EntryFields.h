#pragma once

#include <QColor>

#include <initializer_list>

class QLineEdit;
class QWidget;

namespace drovan {
enum class FieldColour;
}

namespace drovan::ui {

// The colour the core's verdict names.
QColor colourOf(FieldColour colour);

// Letters become upper case as they are typed or pasted; text the program puts there is shown
// as it is.
void upperCaseTyping(QLineEdit *field);

// Hints and fields whose characters must stand above each other: the form's fixed-pitch family,
// or the system's fixed-pitch font where that family is missing.
void useFixedPitch(std::initializer_list<QWidget *> widgets);

} // namespace drovan::ui
