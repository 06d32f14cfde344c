#include "platform/WebFetcher.h"

#include "drovan/BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace drovan::ui {
namespace {

// Beside the program (its folder on Windows, and the build's), where an installation puts it,
// then where this build made it (the tests and benchmarks run from other folders).
QStringList placesOfTheModule() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QStringLiteral("drovan_web")),
            QDir::cleanPath(program.filePath(QStringLiteral(DROVAN_WEB_MODULE_INSTALLED) +
                                             QStringLiteral("/drovan_web"))),
            QStringLiteral(DROVAN_WEB_MODULE_BUILT)};
}

} // namespace

MakeWebFetcher loadWebFetcherModule(const QStringList &places, QString &why) {
    QStringList errors;
    for (const QString &place : places) {
        // The library stays loaded when the QLibrary goes: its fetchers live on.
        QLibrary library(place);
        if (auto make = reinterpret_cast<MakeWebFetcher>(library.resolve(kMakeWebFetcherName)))
            return make;
        errors.append(library.errorString());
    }
    why = QStringLiteral("The program's web access could not be loaded (%1).")
              .arg(errors.join(QStringLiteral("; ")));
    return nullptr;
}

std::unique_ptr<WebFetcher> makeWebFetcher(QString &why) {
    // Loaded once; a module that could not be loaded is not looked for again.
    static QString error;
    static const MakeWebFetcher make = loadWebFetcherModule(placesOfTheModule(), error);
    if (make == nullptr) {
        why = error;
        return nullptr;
    }
    const QByteArray userAgent = QByteArray("Drovan/") + drovan::build::kVersion;
    return std::unique_ptr<WebFetcher>(make(userAgent.constData()));
}

} // namespace drovan::ui
