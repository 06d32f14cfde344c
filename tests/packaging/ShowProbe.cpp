// A Qt plugin that reports on standard error each top-level window that is shown and exposed,
// so that the package test can tell when the installed program has put up its main window on
// the offscreen platform. Qt loads it by itself when told so in the environment
// (QT_PLUGIN_PATH, QT_QPA_GENERIC_PLUGINS=drovanshowprobe); the program knows nothing of it.
#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

class ShowProbe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Qt marks the window exposed before it delivers the event.
        if (event->type() == QEvent::Expose) {
            const auto *window = qobject_cast<QWindow *>(watched);
            if (window != nullptr && window->isExposed()) {
                report(window);
            }
        }
        return false;
    }

private:
    static void report(const QWindow *window) {
        for (const QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == window && widget->isVisible()) {
                std::fprintf(stderr, "drovan-show-probe: exposed %s \"%s\"\n",
                             qUtf8Printable(widget->objectName()),
                             qUtf8Printable(widget->windowTitle()));
                std::fflush(stderr);
            }
        }
    }
};

class ShowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ShowProbe.json")
public:
    QObject *create(const QString &key, const QString &) override {
        if (key.compare(QStringLiteral("drovanshowprobe"), Qt::CaseInsensitive) != 0) {
            return nullptr;
        }
        auto *probe = new ShowProbe(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(probe);
        return probe;
    }
};

} // namespace

#include "ShowProbe.moc"
