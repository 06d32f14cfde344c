#include "windows/HelpUnit.h"

#include "ui_HelpUnit.h"

#include "platform/TextCodec.h"

#include "drovan/BuildConfig.h"

#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QStringDecoder>
#include <QTextDocument>

#include <memory>
#include <string_view>
#include <utility>

// The guide's resource sits in the window library, which is linked statically.
static void initGuideResource() {
    Q_INIT_RESOURCE(guide);
}

namespace drovan::ui {
namespace {

// A help page is small; these keep a wrong address or a faulty server from filling the memory.
constexpr qint64 kMaxPageBytes = 8 * 1024 * 1024;
constexpr qint64 kMaxImageBytes = 8 * 1024 * 1024;
constexpr int kMaxImagesPerPage = 64;

// The built-in guide: pages of the program's own resource, shown when the web page is not.
const QString kGuideFolder = QStringLiteral("/guide/");

bool isGuideAddress(const QUrl &url) {
    return url.scheme() == QStringLiteral("qrc") && url.host().isEmpty() &&
           url.path().startsWith(kGuideFolder) && !url.path().contains(QStringLiteral(".."));
}

bool isWebAddress(const QUrl &url) {
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

// The character set named by the Content-Type header, else by the page's own meta tag.
QString charsetOf(const QByteArray &contentType, const QByteArray &body) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(charset\s*=\s*["']?\s*([A-Za-z0-9._:\-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QByteArray &source : {contentType, body.left(1024)}) {
        const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(source));
        if (match.hasMatch())
            return match.captured(1).toLower();
    }
    return {};
}

QString fromWindows1252(const QByteArray &bytes) {
    return toQString(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Unlabelled pages and those labelled Latin-1 are read as Windows-1252, as web browsers do.
QString decodePage(const QByteArray &body, const QString &charset) {
    if (body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(body.sliced(3));
    if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16(body);
    }
    if (charset == QStringLiteral("utf-8") || charset == QStringLiteral("utf8"))
        return QString::fromUtf8(body);
    static const QStringList western = {QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
                                        QStringLiteral("iso-8859-1"),   QStringLiteral("iso8859-1"),
                                        QStringLiteral("latin1"),       QStringLiteral("us-ascii"),
                                        QStringLiteral("ascii"),        QStringLiteral("x-cp1252")};
    if (charset.isEmpty() || western.contains(charset))
        return fromWindows1252(body);
    QStringDecoder decoder(charset.toLatin1().constData());
    if (decoder.isValid()) {
        QString text = decoder(body);
        if (!decoder.hasError())
            return text;
    }
    return fromWindows1252(body);
}

} // namespace

const QUrl HelpBrowser::kGuideStart(QStringLiteral("qrc:/guide/index.html"));

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent) {
    initGuideResource();
    // Links are followed here, over the network, not by the text browser's file loading.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

HelpBrowser::~HelpBrowser() {
    abortAll();
}

void HelpBrowser::Navigate(const QString &address) {
    load(QUrl(address.trimmed()));
}

void HelpBrowser::load(const QUrl &url) {
    abortAll();
    address_ = url;
    if (isGuideAddress(url)) {
        showGuidePage(url);
        return;
    }
    if (!isWebAddress(url)) {
        showErrorPage(url, QStringLiteral("This is not a web address (http or https)."));
        return;
    }
    // The old page goes, with the pictures it fetched, before the base address changes, so that
    // it is not laid out again and the new page fetches its pictures afresh.
    document()->clear();
    setHtml(QStringLiteral("<p>Loading %1 ...</p>").arg(url.toDisplayString().toHtmlEscaped()));
    document()->setBaseUrl(QUrl());
    if (WebFetcher *fetcher = web())
        page_ = fetcher->fetch(url, kMaxPageBytes,
                               [this](const WebReply &reply) { pageFinished(reply); });
    else
        showErrorPage(url, webError_);
}

WebFetcher *HelpBrowser::web() {
    if (!web_ && webError_.isEmpty())
        web_ = makeWebFetcher(webError_);
    return web_.get();
}

void HelpBrowser::abortAll() {
    QList<quint64> pending = std::exchange(images_, {});
    if (page_)
        pending.append(*std::exchange(page_, std::nullopt));
    requestedImages_.clear();
    if (web_) {
        for (const quint64 transfer : pending)
            web_->cancel(transfer);
    }
}

void HelpBrowser::followLink(const QUrl &link) {
    if (link.isRelative() && link.path().isEmpty() && !link.hasQuery() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    const QUrl target = address_.resolved(link);
    if (isWebAddress(target) || isGuideAddress(target)) {
        load(target);
        return;
    }
    // An e-mail link goes to the desktop's mail program; a page from the web opens nothing else.
    if (target.scheme() == QStringLiteral("mailto"))
        QDesktopServices::openUrl(target);
}

void HelpBrowser::pageFinished(const WebReply &reply) {
    page_.reset();
    if (reply.tooLarge) {
        showErrorPage(address_, QStringLiteral("The page is too large to show."));
        return;
    }
    if (!reply.error.isEmpty()) {
        showErrorPage(address_, reply.error);
        return;
    }

    const QByteArray mime = reply.contentType.split(';').constFirst().trimmed().toLower();
    const QString text = decodePage(reply.body, charsetOf(reply.contentType, reply.body));
    // Links and pictures are relative to where the page really came from, after redirects.
    address_ = reply.url;

    if (mime == "text/plain") {
        document()->setBaseUrl(address_);
        setPlainText(text);
    } else if (mime.isEmpty() || mime == "text/html" || mime == "application/xhtml+xml") {
        document()->setBaseUrl(address_);
        setHtml(text);
    } else {
        showErrorPage(address_, QStringLiteral("This kind of page (%1) cannot be shown here.")
                                    .arg(QString::fromLatin1(mime)));
        return;
    }
    if (address_.hasFragment())
        scrollToAnchor(address_.fragment());
}

void HelpBrowser::showGuidePage(const QUrl &url) {
    QFile page(QLatin1Char(':') + url.path());
    if (!page.open(QIODevice::ReadOnly)) {
        showErrorPage(url, QStringLiteral("The guide has no such page."));
        return;
    }
    document()->clear();
    document()->setBaseUrl(url.adjusted(QUrl::RemoveFragment));
    setHtml(QString::fromUtf8(page.readAll()));
    if (url.hasFragment())
        scrollToAnchor(url.fragment());
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name) {
    if (type != QTextDocument::ImageResource)
        return QByteArray();
    const QUrl url = address_.resolved(name);
    if (isGuideAddress(url)) {
        QImage picture(QLatin1Char(':') + url.path());
        return picture;
    }
    if (isWebAddress(url) && !requestedImages_.contains(url) &&
        requestedImages_.size() < kMaxImagesPerPage) {
        requestedImages_.insert(url);
        if (WebFetcher *fetcher = web()) {
            // The answer never comes before fetch returns: it waits for the event loop.
            const auto transfer = std::make_shared<quint64>(0);
            *transfer =
                fetcher->fetch(url, kMaxImageBytes, [this, transfer, url](const WebReply &reply) {
                    imageFinished(*transfer, url, reply);
                });
            images_.append(*transfer);
        }
    }
    // Never an empty answer: the text document would then read the name as a local file.
    return QImage();
}

void HelpBrowser::imageFinished(quint64 transfer, const QUrl &url, const WebReply &reply) {
    images_.removeOne(transfer);
    if (!reply.error.isEmpty() || reply.tooLarge)
        return;
    QImage image;
    if (!image.loadFromData(reply.body))
        return;
    document()->addResource(QTextDocument::ImageResource, url, image);
    // Lay the page out again so that the picture takes its place.
    document()->markContentsDirty(0, document()->characterCount());
}

void HelpBrowser::showErrorPage(const QUrl &url, const QString &reason) {
    document()->clear();
    setHtml(QStringLiteral("<h3>The help page cannot be shown.</h3>"
                           "<p>%1</p><p>%2</p>"
                           "<p>Please check the connection to the Internet, or copy the address "
                           "above into your web browser.</p>"
                           "<p>The program's own guide needs no connection: "
                           "<a href=\"%3\">Open the built-in guide</a></p>")
                .arg(url.toDisplayString().toHtmlEscaped(), reason.toHtmlEscaped(),
                     kGuideStart.toString()));
    document()->setBaseUrl(QUrl());
}

QString THelp::defaultAddress() {
    return QStringLiteral("http://") + QString::fromLatin1(drovan::build::kHelpHost) +
           QString::fromLatin1(drovan::build::kHelpPath);
}

THelp::THelp(QWidget *parent) : THelp(defaultAddress(), parent) {}

THelp::THelp(const QString &address, QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::THelp>()) {
    ui_->setupUi(this);
    // A plain window with the frame's close box; there are no buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    ui_->Edit_URL->setText(address);
    ui_->Edit_URL->setCursorPosition(0);
}

THelp::~THelp() = default;

void THelp::showEvent(QShowEvent *event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void THelp::FormShow() {
    resize(1024, 800);
    if (const QScreen *shown = screen())
        move(shown->geometry().topLeft());
    ui_->WebBrowser->Navigate(ui_->Edit_URL->text());
}

} // namespace drovan::ui
