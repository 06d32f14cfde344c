#pragma once

#include "platform/RecoveryKeeper.h"

#include <QLocale>
#include <QString>

namespace drovan {
struct RecoveryCopy;
}

namespace drovan::ui {

class Prompts;
class TRegionalDistrictPayments;

inline const QString kRecoverCaption = QStringLiteral("Recover Unsaved Charges");

// The question that offers a copy left by an ended run, with its date in the locale's short
// format.
QString recoveryQuestion(const RecoveryCopy &copy, const QLocale &locale);

// At start-up, before the main window is used: starts keeping recovery copies in `folder` and
// offers, newest first, each copy that a run which has ended left there. Yes opens the document
// panels on what the copy holds, still unsaved; No removes the copy. A copy that cannot be read
// is reported and put aside, never removed.
void startRecovery(TRegionalDistrictPayments &window, Prompts &prompts,
                   const QString &folder = RecoveryKeeper::defaultFolder());

} // namespace drovan::ui
