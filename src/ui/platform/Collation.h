#pragma once

#include "document/ChargeOrder.h"

#include <QLocale>

namespace drovan::ui {

// How `locale` orders the texts of the charge file's code page, learnt from the locale's own
// collator one character at a time: which characters it ignores, which share a letter, which
// differ only by accent and which only by case. A character the locale reads as two letters
// (Æ, ß) sorts as one letter of its own between them and the next.
TextCollation collationOf(const QLocale &locale);

} // namespace drovan::ui
