#include "windows/Startup.h"

#include "chargefile/ChargeFileReader.h"
#include "document/BulkMemory.h"
#include "document/CollectionDocument.h"
#include "mail/SystemMailTransport.h"
#include "platform/ChargeFilePreload.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/QtSettingsStore.h"
#include "platform/RecoveryKeeper.h"
#include "windows/FormSet.h"
#include "windows/RecoveryStart.h"
#include "windows/RegionalUtilityPayments.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMainWindow>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace drovan::ui {
namespace {

// Waits for the main window's next paint and calls the hook once that paint is done.
class PaintWatch final : public QObject {
public:
    PaintWatch(QMainWindow &window, ShownHook shown)
        : QObject(&window), window_(window), shown_(std::move(shown)) {
        window.installEventFilter(this);
        // The window may have painted already, before the file was loaded.
        window.update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == &window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            window_.removeEventFilter(this);
            // Queued: this paint and its flush to the screen come first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const ShownHook shown = std::move(shown_);
                    QMainWindow &window = window_;
                    deleteLater();
                    shown(window);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QMainWindow &window_;
    ShownHook shown_;
    bool seen_ = false;
};

// Freeing the windows and a big collection block by block costs milliseconds the user waits
// through at every exit; the system takes the whole process back faster. The settings are written
// as they change, and the recovery keeper is the one part whose end leaves files for the next
// start: it ends first. On Windows the libraries' own clean-up at process end expects the
// application object gone, and text the program put on the clipboard is handed over by the
// application's end, so both end the usual way.
void endAtOnce([[maybe_unused]] FormSet &forms, [[maybe_unused]] int code) {
#ifdef Q_OS_LINUX
    if (QGuiApplication::clipboard()->ownsClipboard())
        return;
    forms.RegionalDistrictPayments().recovery().finish();
    std::fflush(nullptr);
    std::_Exit(code);
#endif
}

// A big file's grid asks the windows' thread for a few large blocks at once (the row header
// alone keeps 8 bytes a row): their memory is readied while the file is read rather than touched
// page by page before the first paint.
void readyHeapFor(qint64 fileBytes) {
    constexpr qint64 kBigFile = qint64{8} << 20;
    if (fileBytes < kBigFile)
        return;
    // And a few megabytes for the windows themselves.
    readyHeapRoom(chargeRowsExpectedIn(static_cast<std::uint64_t>(fileBytes)) * 8 +
                  (std::size_t{4} << 20));
}

} // namespace

std::optional<QString> fileToOpen(const QStringList &arguments) {
    if (arguments.size() < 2 || arguments.at(1).isEmpty())
        return std::nullopt;
    QString path = arguments.at(1);
    if (path.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        const QUrl url(path);
        if (url.isLocalFile())
            path = url.toLocalFile();
    }
    // As absolute as a file dialog's choice: the status panel and the next save show it whole.
    return QFileInfo(path).absoluteFilePath();
}

void startDrovan(FormSet &forms, Prompts &prompts, const QStringList &arguments,
                 const QString &recoveryFolder, ShownHook shown, ChargeFilePreload *preload) {
    TRegionalDistrictPayments &window = forms.RegionalDistrictPayments();
    // Unsaved charges of a run that crashed are offered before the window can be used.
    startRecovery(window, prompts, recoveryFolder);
    window.show();
    // Over recovered charges the load does nothing (it works from the welcome state only).
    if (const std::optional<QString> file = fileToOpen(arguments))
        (void)window.loadChargeFile(*file, preload);
    if (shown)
        new PaintWatch(window, std::move(shown));
}

int runDrovan(int argc, char **argv, ShownHook shown) {
    SystemClock clock;
    // A file named on the command line is read while the application and its windows are made.
    // The document starts with the default header, whose kind the load reads with; the load
    // checks that the path, the kind and the date are still those read with.
    std::unique_ptr<ChargeFilePreload> preload;
    {
        QStringList early;
        for (int i = 0; i < argc; ++i)
            early.append(QString::fromLocal8Bit(argv[i]));
        if (const std::optional<QString> file = fileToOpen(early)) {
            preload = std::make_unique<ChargeFilePreload>(*file, CollectionHeader{}.kind(),
                                                          clock.today());
            readyHeapFor(QFileInfo(*file).size());
        }
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    // Ties the windows to the installed desktop entry and its icon (task bars on Wayland need it).
    QGuiApplication::setDesktopFileName(QStringLiteral("drovan"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("drovan")));

    QtSettingsStore settings;
    QtPrompts prompts;
    // The arguments as the application reads them (on Windows, from the wide command line).
    const QStringList arguments = QApplication::arguments();
    const auto mail = makeSystemMailTransport();
    FormSet forms({settings, prompts, clock}, *mail);

    startDrovan(forms, prompts, arguments, RecoveryKeeper::defaultFolder(), std::move(shown),
                preload.get());
    // What the load did not take (it found the window holding recovered charges) is let go.
    preload.reset();
    const int code = QApplication::exec();
    endAtOnce(forms, code);
    return code;
}

} // namespace drovan::ui
