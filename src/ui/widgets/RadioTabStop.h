#pragma once

#include <initializer_list>

class QRadioButton;

namespace drovan::ui {

// A group of radio buttons is one Tab stop, and the arrow keys move within it. Qt moves that
// stop only when a button takes the focus; this keeps it on the checked button, whether the user
// or the program checked it, so Tab never lands on a choice that is not made.
void tabStopFollowsCheck(std::initializer_list<QRadioButton *> group);

} // namespace drovan::ui
