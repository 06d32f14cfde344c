#include "mail/SystemMailTransport.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/QtSettingsStore.h"
#include "windows/FormSet.h"
#include "windows/RecoveryStart.h"
#include "windows/RegionalUtilityPayments.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(drovan::ui::kApplicationTitle);
    // Ties the windows to the installed desktop entry and its icon (task bars on Wayland need it).
    QGuiApplication::setDesktopFileName(QStringLiteral("drovan"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("drovan")));

    drovan::ui::QtSettingsStore settings;
    drovan::ui::QtPrompts prompts;
    drovan::ui::SystemClock clock;
    const auto mail = drovan::ui::makeSystemMailTransport();
    drovan::ui::FormSet forms({settings, prompts, clock}, *mail);

    // Unsaved charges of a run that crashed are offered before the window can be used.
    drovan::ui::startRecovery(forms.RegionalDistrictPayments(), prompts);
    forms.RegionalDistrictPayments().show();
    return QApplication::exec();
}
