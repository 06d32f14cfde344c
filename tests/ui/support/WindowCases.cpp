#include "WindowCases.h"

#include "AboutUnit.h"
#include "HelpUnit.h"
#include "RegionalDistrictMaintenanceUnit1.h"
#include "RegionalUtilityPayments.h"
#include "Tax_Year.h"
#include "WindowChecks.h"
#include "document/CollectionDocument.h"

namespace drovan::ui::test {
namespace {

QStringList names(std::initializer_list<const char *> objectNames) {
    QStringList list;
    for (const char *name : objectNames)
        list.append(QString::fromLatin1(name));
    return list;
}

QPair<QString, QString> buddy(const char *label, const char *control) {
    return {QString::fromLatin1(label), QString::fromLatin1(control)};
}

QWidget *shown(QWidget *window) {
    return showForChecks(window) ? window : nullptr;
}

CollectionDocument &documentOf(WindowBench &bench) {
    return bench.forms().RegionalDistrictPayments().document();
}

QList<WindowCase> makeCases() {
    QList<WindowCase> cases;

    // A district from the list: the regional district group in list mode, its code and name
    // fields switched off.
    cases.append({"district dialog, regional district from the list",
                  [](WindowBench &bench) -> QWidget * {
                      documentOf(bench).setDistrict(DistrictKind::RegionalDistrict, "03",
                                                    "CAPITAL");
                      return shown(&bench.forms().RegionalDistrictMaintenance());
                  },
                  names({"RadioButton_RD", "ComboBox_RegionalDistrict", "CheckBox_Override",
                         "Button_OK", "Button_Cancel"}),
                  {buddy("Label_RegionalDistrict", "ComboBox_RegionalDistrict"),
                   buddy("Label_RegionalDistrict_Code_Override", "Edit_RegionalDistrict_Code"),
                   buddy("Label_RegionalDistrict_Override", "Edit_RegionalDistrict_Name")}});

    // A municipality that is not on the list: its group in manual mode, the list switched off.
    cases.append({"district dialog, municipality typed by hand",
                  [](WindowBench &bench) -> QWidget * {
                      documentOf(bench).setDistrict(DistrictKind::Municipality, "201", "CASTLEGAR");
                      return shown(&bench.forms().RegionalDistrictMaintenance());
                  },
                  names({"RadioButton_Muni", "CheckBox_Override_Muni", "Edit_Municipality_Code",
                         "Edit_Municipality_Name", "Button_OK", "Button_Cancel"}),
                  {buddy("Label_Municipality", "ComboBox_Municipality"),
                   buddy("Label_Municipality_Code_Override", "Edit_Municipality_Code"),
                   buddy("Label_Municipality_Override", "Edit_Municipality_Name")}});

    // An offered year, with the OK rule run so that OK is enabled.
    cases.append({"tax year dialog",
                  [](WindowBench &bench) -> QWidget * {
                      documentOf(bench).setTaxYear("2011");
                      TForm_Tax_Year &dialog = bench.forms().Form_Tax_Year();
                      QWidget *window = shown(&dialog);
                      dialog.SetOKButton();
                      return window;
                  },
                  names({"ComboBox_Tax_Year", "Button_Tax_Year_OK", "Button_Tax_Year_Cancel"}),
                  {buddy("Label1", "ComboBox_Tax_Year")}});

    // On an address nobody answers, so that no test reaches out to the help server.
    cases.append({"help window",
                  [](WindowBench &bench) -> QWidget * {
                      auto help = std::make_unique<THelp>(
                          QStringLiteral("http://127.0.0.1:1/tax_professionals/drovan/drovan.htm"));
                      QWidget *window = help.get();
                      bench.extraWindows.push_back(std::move(help));
                      return shown(window);
                  },
                  names({"Edit_URL", "WebBrowser"}),
                  {buddy("Label1", "Edit_URL")}});

    // With the credit line showing, the longest the box gets.
    cases.append({"about box",
                  [](WindowBench &bench) -> QWidget * {
                      TAboutBox &box = bench.forms().AboutBox();
                      for (int click = 0; click < 3; ++click)
                          box.ProgramIconClick();
                      return shown(&box);
                  },
                  names({"OKButton"}),
                  {}});

    return cases;
}

} // namespace

const QList<WindowCase> &windowCases() {
    static const QList<WindowCase> cases = makeCases();
    return cases;
}

} // namespace drovan::ui::test
