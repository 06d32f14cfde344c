#pragma once

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>

#include "platform/WebFetcher.h"

#include <memory>
#include <optional>

class QShowEvent;

namespace Ui {
class THelp;
}

namespace drovan::ui {

// The help window's view of a web page: fetches the page over HTTP or HTTPS and shows it as rich
// text (no scripts, no plug-ins), follows the links clicked in it, and fetches the page's images
// from the web only. When a page cannot be shown it shows a short error page of its own, which
// leads to the program's built-in guide; the guide's pages come from the program itself.
class HelpBrowser final : public QTextBrowser {
    Q_OBJECT
public:
    // The guide's first page.
    static const QUrl kGuideStart;

    explicit HelpBrowser(QWidget *parent = nullptr);
    ~HelpBrowser() override;

    // Starts loading the page at `address`, replacing whatever is shown or still loading.
    void Navigate(const QString &address);
    // The page shown or being loaded.
    QUrl address() const { return address_; }

    QVariant loadResource(int type, const QUrl &name) override;

private:
    void load(const QUrl &url);
    void followLink(const QUrl &link);
    void pageFinished(const WebReply &reply);
    void imageFinished(quint64 transfer, const QUrl &url, const WebReply &reply);
    void showErrorPage(const QUrl &url, const QString &reason);
    void showGuidePage(const QUrl &url);
    void abortAll();

    // The web access, made when first wanted; null until then, and when it could not be made
    // (webError_ says why).
    WebFetcher *web();
    std::unique_ptr<WebFetcher> web_;
    QString webError_;
    QUrl address_;
    std::optional<quint64> page_;
    QList<quint64> images_;
    QSet<QUrl> requestedImages_;
};

// The help window: the help page's address above a view of the page. Every showing puts the
// window back at the screen's top-left at 1024 by 800 and loads the page again.
class THelp final : public QDialog {
    Q_OBJECT
public:
    // The help page of the build: http://<help host><help path>.
    static QString defaultAddress();

    explicit THelp(QWidget *parent = nullptr);
    explicit THelp(const QString &address, QWidget *parent = nullptr);
    ~THelp() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The opening sequence, run each time the window is shown.
    void FormShow();

    std::unique_ptr<Ui::THelp> ui_;
};

} // namespace drovan::ui
