#pragma once

#include <string_view>

class QLabel;

namespace drovan::ui {

// Longest part of a value a label is ever given: every real code, name or year is far shorter.
inline constexpr int kMaxLabelValueChars = 100;

// Shows a header value, held as Windows-1252 bytes, in a label elided to the label's width. A
// value from a corrupt or hostile file can be megabytes long: only its first
// kMaxLabelValueChars characters are converted and given to the label (followed by an ellipsis
// when it was cut), so neither the label's size nor its painting depends on the whole value.
void setElidedValue(QLabel *label, std::string_view windows1252);

} // namespace drovan::ui
