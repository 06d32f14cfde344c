// A Qt plugin that drives the installed Drovan.exe as a user would, for the installer test: once
// the main window is on the screen it takes a screenshot of it, loads a charge file through the
// "Load" button and the open dialog, saves it through File > "Save..." and the save dialog under
// another name, answers the message boxes, and closes the main window. Every step and every message
// box text goes to a log file. Qt loads the plugin by itself when told so in the environment
// (QT_PLUGIN_PATH, QT_QPA_GENERIC_PLUGINS=drovandriveprobe); the program knows nothing of it.
//   DROVAN_PROBE_LOG         the log file
//   DROVAN_PROBE_SCREENSHOT  where the PNG of the main window goes
//   DROVAN_PROBE_LOAD        the charge file to load
//   DROVAN_PROBE_SAVE        where to save it
// The file dialogs must be Qt's own (QT_QPA_PLATFORM=windows:dialogs=none), as the probe fills
// them in.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class DriveProbe : public QObject {
    Q_OBJECT
public:
    DriveProbe() : log_(qEnvironmentVariable("DROVAN_PROBE_LOG")) {
        // Lines end in LF, as the test script on the Linux side reads them.
        log_.open(QIODevice::WriteOnly | QIODevice::Truncate);
        connect(&timer_, &QTimer::timeout, this, &DriveProbe::step);
        timer_.start(100);
    }

private:
    enum class Stage {
        WaitForMainWindow,
        Loading,
        WaitForLoad,
        Saving,
        WaitForSaved,
        Closing,
        Done
    };

    void write(const QString &line) {
        QTextStream(&log_) << line << '\n';
        log_.flush();
    }

    static QWidget *mainWindow() {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("RegionalDistrictPayments"))
                return widget;
        return nullptr;
    }

    // Clicks from the event loop, so that the modal dialog the click opens does not run inside
    // this timer's handler.
    static void clickLater(QWidget *window, const char *name) {
        auto *button = window->findChild<QAbstractButton *>(QString::fromLatin1(name));
        if (button != nullptr)
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }

    static void triggerLater(QWidget *window, const char *name) {
        auto *action = window->findChild<QAction *>(QString::fromLatin1(name));
        if (action != nullptr)
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    }

    void takeScreenshot(QWidget *window) {
        const QRect frame = window->frameGeometry();
        QScreen *screen = window->screen();
        // The desktop as Wine's X11 driver shows it, window frame included.
        const QPixmap shot =
            screen->grabWindow(0, frame.x() - screen->geometry().x(),
                               frame.y() - screen->geometry().y(), frame.width(), frame.height());
        const QString path = qEnvironmentVariable("DROVAN_PROBE_SCREENSHOT");
        write(
            QStringLiteral("screenshot %1x%2 %3")
                .arg(shot.width())
                .arg(shot.height())
                .arg(shot.save(path, "PNG") ? QStringLiteral("saved") : QStringLiteral("failed")));
    }

    void answerFileDialog(QFileDialog *dialog, const QString &path) {
        write(dialog->acceptMode() == QFileDialog::AcceptOpen ? QStringLiteral("open dialog")
                                                              : QStringLiteral("save dialog"));
        // As a user would: the folder, then the name typed into the dialog's name field. (Given
        // a whole Windows path, the dialog of Qt 6.4 leaves its name field empty under Wine.)
        const QFileInfo file(QDir::fromNativeSeparators(path));
        dialog->setDirectory(file.absolutePath());
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(file.fileName());
        else
            dialog->selectFile(file.fileName());
        // QFileDialog's own accept (protected there), which checks the name as a click on the
        // dialog's button does.
        static_cast<QDialog *>(dialog)->accept();
        if (dialog->isVisible())
            write(QStringLiteral("dialog stayed open on %1 (in %2)")
                      .arg(dialog->selectedFiles().join(QLatin1Char(';')),
                           dialog->directory().absolutePath()));
    }

    void step() {
        QWidget *window = mainWindow();
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            write(QStringLiteral("message \"%1\"").arg(box->text()));
            if (stage_ == Stage::WaitForSaved &&
                box->text() == QStringLiteral("Charges are Saved!"))
                stage_ = Stage::Closing;
            box->accept();
            return;
        }
        switch (stage_) {
        case Stage::WaitForMainWindow:
            if (window != nullptr && window->isVisible() && window->windowHandle() != nullptr &&
                window->windowHandle()->isExposed()) {
                write(QStringLiteral("exposed %1 \"%2\"")
                          .arg(window->objectName(), window->windowTitle()));
                takeScreenshot(window);
                stage_ = Stage::Loading;
                clickLater(window, "Button_Welcome_Load");
            }
            break;
        case Stage::Loading:
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                answerFileDialog(dialog, qEnvironmentVariable("DROVAN_PROBE_LOAD"));
                stage_ = Stage::WaitForLoad;
            }
            break;
        case Stage::WaitForLoad:
            if (modal == nullptr && window != nullptr) {
                const auto *grid =
                    window->findChild<QTableView *>(QStringLiteral("cxGrid_Payments"));
                if (grid != nullptr && grid->model() != nullptr && grid->model()->rowCount() > 0) {
                    write(QStringLiteral("loaded %1 rows").arg(grid->model()->rowCount()));
                    stage_ = Stage::Saving;
                    // A loaded file counts as saved, so "Save" is off: File > "Save..." saves it.
                    triggerLater(window, "MenuSaveAs");
                }
            }
            break;
        case Stage::Saving:
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                answerFileDialog(dialog, qEnvironmentVariable("DROVAN_PROBE_SAVE"));
                stage_ = Stage::WaitForSaved;
            }
            break;
        case Stage::WaitForSaved:
            break;
        case Stage::Closing:
            if (modal == nullptr && window != nullptr) {
                write(QStringLiteral("closing"));
                stage_ = Stage::Done;
                QMetaObject::invokeMethod(
                    window, [window] { window->close(); }, Qt::QueuedConnection);
            }
            break;
        case Stage::Done:
            break;
        }
    }

    QFile log_;
    QTimer timer_;
    Stage stage_ = Stage::WaitForMainWindow;
};

class DriveProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "DriveProbe.json")
public:
    QObject *create(const QString &key, const QString &) override {
        if (key.compare(QStringLiteral("drovandriveprobe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        // Qt owns what a generic plugin makes and deletes it with the application; a parent
        // would delete it a second time, a crash at the program's end.
        return new DriveProbe;
    }
};

} // namespace

#include "DriveProbe.moc"
