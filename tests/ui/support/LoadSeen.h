/*
 * LoadSeen is a snapshot of the main window's messages, welcome group, status labels, charge count
 * and unsaved flag after a load, plus the remembered explanation setting. seenIn fills one from a
 * fixture, the defaulted equality compares two snapshots, and describe prints one on a single line
 * for a failed comparison.
 */
#pragma once

// What the user sees of a load in the main window, and what it left in the settings: the same
// file opened by different routes must give the same.

#include "UiFixture.h"
#include "entry/SettingsStore.h"
#include "windows/RegionalUtilityPayments.h"

#include <QGroupBox>
#include <QLabel>

#include <string>

namespace drovan::ui::test {

struct LoadSeen {
    QList<QString> messages;
    bool welcome = false;
    QString status;
    QString code;
    QString taxYear;
    QString total;
    std::size_t rows = 0;
    bool unsaved = false;
    std::string explanationRemembered;

    // Every field takes part, so two routes match only when messages, labels, row count, unsaved
    // flag and the setting all agree.
    bool operator==(const LoadSeen &) const = default;
};

inline QString describe(const LoadSeen &seen) {
    // The fourth arg call fills %3 through %6 in order from its four strings.
    return QStringLiteral("messages %1 | welcome %2 | %3 | %4 %5 | total %6 | rows %7 | unsaved "
                          "%8 | explanation remembered %9")
        .arg(seen.messages.join(QStringLiteral(" / ")))
        .arg(seen.welcome)
        .arg(seen.status, seen.code, seen.taxYear, seen.total)
        .arg(seen.rows)
        .arg(seen.unsaved)
        .arg(QString::fromStdString(seen.explanationRemembered));
}

inline LoadSeen seenIn(UiFixture &fx) {
    TRegionalDistrictPayments &window = fx.forms->RegionalDistrictPayments();
    // A missing label ends the test at once through control, naming it.
    const auto text = [&](const char *name) {
        return control<QLabel>(&window, name)->text();
    };
    // The braces fill LoadSeen in member order, so this list must keep the struct's field order.
    return {fx.prompts.messages,
            !control<QGroupBox>(&window, "GroupBox_Welcome")->isHidden(),
            text("Label_Status_PaymentFile"),
            text("Label_Code"),
            text("Label_Tax_Year"),
            text("Label_TotalPaymentAmount"),
            window.document().charges().rowCount(),
            window.document().hasUnsavedChanges(),
            fx.settings.read(kSettingsSection, settings::PrepopulateExplanation, "absent")};
}

} // namespace drovan::ui::test
