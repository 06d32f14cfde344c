#include "FormSet.h"
#include "Platform.h"
#include "Prompts.h"
#include "QtSettingsStore.h"
#include "RegionalUtilityPayments.h"
#include "SystemMailTransport.h"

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

    forms.RegionalDistrictPayments().show();
    return QApplication::exec();
}
