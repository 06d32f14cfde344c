/*
 * Qt Test cases for the help window THelp, driven against PageServer, a small HTTP server on the
 * loopback address that serves pages from a table and records each path asked for. init starts a
 * fresh server before each test, and each test builds a THelp pointed at one of its addresses. The
 * test shows the window and then checks the plain text, title and resources of the QTextBrowser
 * named "WebBrowser", along with the paths the server saw. cleanup destroys the window before the
 * server. The built-in guide is read from the ":/guide" resources, with no server involved.
 */
#include "UiFixture.h"
#include "widgets/Colours.h"
#include "windows/HelpUnit.h"

#include "drovan/BuildConfig.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QNetworkProxy>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

using namespace drovan;
using namespace drovan::ui;
using namespace drovan::ui::test;

namespace {

// An HTTP server on the loopback address that answers each request from a table of pages and
// closes the connection; an unknown path gets 404.
class PageServer {
public:
    struct Page {
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
    };
    QMap<QByteArray, Page> pages;
    QList<QByteArray> requested; // the paths, in order

    PageServer() {
        // The lambda's context object is server_, so the connection goes away with the server.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }
    // Port 0 lets the system pick a free port; serverPort() reports it afterwards, and address()
    // reads it from there.
    bool start() { return server_.listen(QHostAddress::LocalHost, 0); }
    // Only the listening socket closes, so later connection attempts are refused; tests use this
    // to make a page unreachable.
    void stop() { server_.close(); }
    QString address(const char *path) const {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(server_.serverPort())
            .arg(QString::fromLatin1(path));
    }
    void setPage(const QByteArray &path, const QByteArray &body,
                 const QByteArray &contentType = "text/html; charset=utf-8") {
        // QMap::insert replaces any page already under the path, which lets a test change a page
        // between two showings.
        pages.insert(path, Page{contentType, body});
    }

private:
    void accept() {
        // One newConnection signal can stand for several waiting connections, so the loop drains
        // them all.
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { answer(socket); });
            // Each socket frees itself once the peer or answer() closes it.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }
    void answer(QTcpSocket *socket) {
        // A request may arrive in several pieces, so the bytes read so far are kept on the socket
        // as a dynamic property and grow with each readyRead.
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        // Nothing is answered until the blank line that ends the headers has arrived; any request
        // body is ignored.
        if (!request.contains("\r\n\r\n"))
            return;
        // The path is the second word of the request line, so "GET /help.htm HTTP/1.1" gives
        // "/help.htm"; value(1) yields an empty array if there is no second word.
        const QByteArray path = request.left(request.indexOf("\r\n")).split(' ').value(1);
        // The path is recorded before the lookup, so paths that get a 404 appear in requested too.
        requested.append(path);
        QByteArray reply;
        if (pages.contains(path)) {
            const Page &page = pages[path];
            reply = "HTTP/1.1 200 OK\r\nContent-Type: " + page.contentType +
                    "\r\nContent-Length: " + QByteArray::number(page.body.size()) +
                    "\r\nConnection: close\r\n\r\n" + page.body;
        } else {
            // Tests check that this body's text never reaches the view, which shows that a 404 is
            // treated as a failure and not as a page.
            const QByteArray body = "<html><body>Not here</body></html>";
            reply = "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        }
        socket->write(reply);
        // disconnectFromHost waits for the written reply to go out before it closes the
        // connection, and the disconnect then triggers deleteLater.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
};

// Encodes a solid image of the given size as PNG in memory; tests tell pictures apart by their
// size alone.
QByteArray pngOf(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Text the window's error page must contain; tests match it against the shown text.
const QString kErrorHeading = QStringLiteral("The help page cannot be shown.");
// Text of the error page's link to the built-in guide; tests look for it and click on it.
const QString kOpenGuide = QStringLiteral("Open the built-in guide");

// Every link of a shown page, in page order.
QStringList linksOf(const QTextDocument *document) {
    QStringList links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Adjacent fragments that carry the same link are counted once, so a link split by a
            // format change inside it is not listed twice; the same link further on, after another
            // one, is listed again.
            if (format.isAnchor() && !format.anchorHref().isEmpty() &&
                (links.isEmpty() || links.last() != format.anchorHref()))
                links << format.anchorHref();
        }
    }
    return links;
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PageServer> server;
    // cleanup resets this before the server, so the window goes before the server it was reading
    // from.
    std::unique_ptr<THelp> help;

    // Looks up a child of the current help window by object name, through the fixture's control().
    template <typename T> T *find(const char *name) { return control<T>(help.get(), name); }
    QTextBrowser *view() { return find<QTextBrowser>("WebBrowser"); }
    QString shown() { return view()->toPlainText(); }

    // Replaces any earlier window. A failed QVERIFY returns from this helper only, but the failure
    // is still recorded for the test.
    void openAt(const char *path) {
        help = std::make_unique<THelp>(server->address(path));
        help->show();
        QVERIFY(QTest::qWaitForWindowExposed(help.get()));
    }
    // Hiding and showing again is what tests mean by a new showing; several tests expect it to
    // reload the page and reset the window.
    void reopen() {
        help->hide();
        help->show();
        QVERIFY(QTest::qWaitForWindowExposed(help.get()));
    }
    // The point in the view's viewport over the middle of `text`.
    QPoint pointOver(const QString &text) {
        // find() returns a cursor that selects the first match, or a null cursor if there is none.
        QTextCursor cursor = view()->document()->find(text);
        // Aborts the run instead of clicking at a meaningless point.
        if (cursor.isNull())
            qFatal("text not shown");
        // Moves to the match's middle character; for "Second page" (11 characters) that is the
        // start plus 5.
        cursor.setPosition(cursor.selectionStart() + text.size() / 2);
        // QTextEdit::cursorRect is in viewport coordinates, which is why the clicks go to
        // view()->viewport().
        return view()->cursorRect(cursor).center();
    }

private Q_SLOTS:
    void initTestCase() {
        // The test's server is on this machine; no proxy of the environment may stand between.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }
    void init() {
        // A new server for each test keeps requested empty at the start and gives a fresh port.
        server = std::make_unique<PageServer>();
        QVERIFY(server->start());
    }
    void cleanup() {
        help.reset();
        server.reset();
    }

    void createdWithEveryControlAndText() {
        UiFixture fx;
        // This test uses the window built by the fixture's forms, not one built with a test
        // address.
        fx.create();
        THelp &window = fx.forms->Help();
        QCOMPARE(window.objectName(), QStringLiteral("Help"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Drovan: Help"));
        QCOMPARE(colours::backgroundOf(&window), colours::white);
        auto *panel1 = control<QFrame>(&window, "Panel1");
        QCOMPARE(colours::backgroundOf(panel1), colours::cream);
        QCOMPARE(panel1->minimumHeight(), 76);
        QCOMPARE(panel1->maximumHeight(), 76);
        auto *label = control<QLabel>(panel1, "Label1");
        QCOMPARE(label->text(),
                 QStringLiteral("Please go to our web help page for current information: "));
        QCOMPARE(label->palette().color(QPalette::WindowText), colours::navy);
        QCOMPARE(label->font().bold(), true);
        QCOMPARE(QFontInfo(label->font()).pixelSize(), 16);
        auto *url = control<QLineEdit>(panel1, "Edit_URL");
        // The default address is built from the configured help host, and THelp::defaultAddress
        // must agree with it.
        QCOMPARE(url->text(), QStringLiteral("http://") +
                                  QString::fromLatin1(drovan::build::kHelpHost) +
                                  QStringLiteral("/tax_professionals/drovan/drovan.htm"));
        QCOMPARE(url->text(), THelp::defaultAddress());
        QCOMPARE(url->isReadOnly(), true);
        QCOMPARE(url->hasFrame(), false);
        QCOMPARE(url->palette().color(QPalette::Base), colours::cream);
        QCOMPARE(url->palette().color(QPalette::Text), colours::navy);
        QCOMPARE(url->font().bold(), true);
        QCOMPARE(QFontInfo(url->font()).pixelSize(), 19);
        auto *panel2 = control<QFrame>(&window, "Panel2");
        QCOMPARE(colours::backgroundOf(panel2), colours::skyBlue);
        QCOMPARE(control<QTextBrowser>(panel2, "WebBrowser")->parentWidget(), panel2);
        // The window must have no buttons of any kind.
        QVERIFY(window.findChildren<QAbstractButton *>().isEmpty());
    }

    void theTlsBackEndForHttpsIsThere() {
        // The help server may move to HTTPS; Qt Network needs its TLS back end for that.
        QVERIFY(QSslSocket::supportsSsl());
    }

    void theAddressCanBeSelectedAndCopied() {
        openAt("/help.htm");
        auto *url = find<QLineEdit>("Edit_URL");
        url->selectAll();
        QCOMPARE(url->selectedText(), server->address("/help.htm"));
    }

    // The page must be fetched exactly once, and the strip must show the address the window was
    // given.
    void loadsThePageAtItsAddress() {
        server->setPage("/tax_professionals/drovan/drovan.htm",
                        "<html><body><h1>Drovan help</h1><p>Current information.</p></body>"
                        "</html>");
        openAt("/tax_professionals/drovan/drovan.htm");
        QTRY_VERIFY(shown().contains(QStringLiteral("Current information.")));
        QVERIFY(shown().contains(QStringLiteral("Drovan help")));
        QCOMPARE(server->requested, QList<QByteArray>{"/tax_professionals/drovan/drovan.htm"});
        QCOMPARE(find<QLineEdit>("Edit_URL")->text(),
                 server->address("/tax_professionals/drovan/drovan.htm"));
    }

    // Each showing must fetch the page again instead of keeping it; the server's changed page and
    // the two recorded requests prove this.
    void everyShowingLoadsThePageAgain() {
        server->setPage("/help.htm", "<p>First edition</p>");
        openAt("/help.htm");
        QTRY_COMPARE(shown(), QStringLiteral("First edition"));
        server->setPage("/help.htm", "<p>Second edition</p>");
        reopen();
        QTRY_COMPARE(shown(), QStringLiteral("Second edition"));
        QCOMPARE(server->requested, (QList<QByteArray>{"/help.htm", "/help.htm"}));
    }

    void anUnreachablePageShowsTheErrorPage() {
        server->setPage("/help.htm", "<p>Current information.</p>");
        openAt("/help.htm");
        QTRY_COMPARE(shown(), QStringLiteral("Current information."));
        const QString address = server->address("/help.htm");
        // After stop the reopening's request is refused, so the window must replace the old page
        // with the error page, which names the address.
        server->stop();
        reopen();
        QTRY_VERIFY(shown().contains(kErrorHeading));
        QVERIFY(shown().contains(address));
        QVERIFY(!shown().contains(QStringLiteral("Current information.")));
        // The window stays open with the address in view.
        QVERIFY(help->isVisible());
        auto *url = find<QLineEdit>("Edit_URL");
        QVERIFY(url->isVisible());
        QCOMPARE(url->text(), address);
    }

    void aMissingPageShowsTheErrorPage() {
        // No page is set for this path, so the server answers 404.
        openAt("/moved.htm");
        QTRY_VERIFY(shown().contains(kErrorHeading));
        QVERIFY(!shown().contains(QStringLiteral("Not here")));
        QCOMPARE(server->requested, QList<QByteArray>{"/moved.htm"});
    }

    void anAddressThatIsNotOnTheWebShowsTheErrorPage() {
        // A non-web address is refused without any waiting, so the error page must be there as
        // soon as show returns.
        help = std::make_unique<THelp>(QStringLiteral("file:///etc/hostname"));
        help->show();
        QVERIFY(shown().contains(kErrorHeading));
        QVERIFY(shown().contains(QStringLiteral("not a web address")));
    }

    void linksAreFollowedInsideTheWindow() {
        // The relative link resolves against the page's address, so "more/second.htm" from
        // "/help.htm" becomes "/more/second.htm".
        server->setPage("/help.htm",
                        "<p>Start here. <a href=\"more/second.htm\">Second page</a></p>");
        server->setPage("/more/second.htm", "<p>The second page.</p>");
        openAt("/help.htm");
        QTRY_VERIFY(shown().contains(QStringLiteral("Second page")));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                          pointOver(QStringLiteral("Second page")));
        QTRY_COMPARE(shown(), QStringLiteral("The second page."));
        QCOMPARE(server->requested, (QList<QByteArray>{"/help.htm", "/more/second.htm"}));
        // The help page's own address stays in the strip.
        QCOMPARE(find<QLineEdit>("Edit_URL")->text(), server->address("/help.htm"));
        // The next showing starts at the help page again.
        reopen();
        QTRY_VERIFY(shown().contains(QStringLiteral("Start here.")));
    }

    void pagesAreReadInTheirCharacterSet_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // Every row except the plain-text one must show this same text, whatever bytes carry it.
        const QString cafe = QStringLiteral("Caf\u00e9 \u20ac5");
        QTest::newRow("utf-8 header") << QByteArray("text/html; charset=UTF-8")
                                      << QByteArray("<p>Caf\xc3\xa9 \xe2\x82\xac"
                                                    "5</p>")
                                      << cafe;
        QTest::newRow("windows-1252 header") << QByteArray("text/html; charset=windows-1252")
                                             << QByteArray("<p>Caf\xe9 \x80"
                                                           "5</p>")
                                             << cafe;
        // These are the same bytes as the windows-1252 row with the same expected text, so a page
        // labelled ISO-8859-1 must be read as windows-1252.
        QTest::newRow("latin-1 read as windows-1252") << QByteArray("text/html; charset=ISO-8859-1")
                                                      << QByteArray("<p>Caf\xe9 \x80"
                                                                    "5</p>")
                                                      << cafe;
        // With no label at all, the same windows-1252 bytes must still give the expected text.
        QTest::newRow("unlabelled") << QByteArray("text/html")
                                    << QByteArray("<p>Caf\xe9 \x80"
                                                  "5</p>")
                                    << cafe;
        QTest::newRow("meta tag")
            << QByteArray("text/html")
            << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=utf-8\"></head><body>Caf\xc3\xa9 \xe2\x82\xac"
                          "5</body></html>")
            << cafe;
        QTest::newRow("byte order mark") << QByteArray("text/html")
                                         << QByteArray("\xef\xbb\xbf<p>Caf\xc3\xa9 \xe2\x82\xac"
                                                       "5</p>")
                                         << cafe;
        // A text/plain page must show its markup as written, not render it.
        QTest::newRow("plain text")
            << QByteArray("text/plain; charset=utf-8") << QByteArray("<b>not bold</b>")
            << QStringLiteral("<b>not bold</b>");
    }
    void pagesAreReadInTheirCharacterSet() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        server->setPage("/help.htm", body, contentType);
        openAt("/help.htm");
        // Waiting for the one request and for the "Loading" text to go makes sure the final text
        // is compared, not a placeholder.
        QTRY_VERIFY(server->requested.size() == 1 &&
                    !shown().startsWith(QStringLiteral("Loading")));
        QCOMPARE(shown(), text);
    }

    void aPageTooLargeShowsTheErrorPage() {
        // The body is 9 * 1024 * 1024 = 9437184 bytes plus the tags, which the window must refuse
        // as too large.
        server->setPage("/help.htm", "<p>" + QByteArray(9 * 1024 * 1024, 'x') + "</p>");
        openAt("/help.htm");
        QTRY_VERIFY(shown().contains(kErrorHeading));
        QVERIFY(shown().contains(QStringLiteral("too large")));
    }

    void anotherKindOfContentShowsTheErrorPage() {
        // A picture served as the whole page must be refused, and the error must name its content
        // type.
        server->setPage("/help.htm", pngOf(QSize(4, 4)), "image/png");
        openAt("/help.htm");
        QTRY_VERIFY(shown().contains(kErrorHeading));
        QVERIFY(shown().contains(QStringLiteral("image/png")));
    }

    void picturesComeFromTheWebOnly() {
        QTemporaryDir folder;
        const QString localPicture = folder.filePath(QStringLiteral("local.png"));
        // A local picture of 7 by 3, which differs from every served picture, so its size shows
        // whether it was ever read.
        QVERIFY(QImage(QSize(7, 3), QImage::Format_RGB32).save(localPicture));
        const QUrl localUrl = QUrl::fromLocalFile(localPicture);
        server->setPage("/help.htm", "<p>Logo <img src=\"images/logo.png\"> and <img src=\"" +
                                         localUrl.toEncoded() + "\"> end</p>");
        server->setPage("/images/logo.png", pngOf(QSize(11, 5)), "image/png");
        openAt("/help.htm");
        // The request is awaited first; the image then has to arrive in the document's resources.
        QTRY_VERIFY(server->requested.contains("/images/logo.png"));
        const QUrl logo(server->address("/images/logo.png"));
        QTRY_COMPARE(
            qvariant_cast<QImage>(view()->document()->resource(QTextDocument::ImageResource, logo))
                .size(),
            QSize(11, 5));
        // The page's reference to a file on this machine reads nothing from it.
        const QVariant local = view()->document()->resource(QTextDocument::ImageResource, localUrl);
        // Both image and pixmap casts are checked, so the local file is ruled out whichever type
        // the resource holds.
        QVERIFY(qvariant_cast<QImage>(local).size() != QSize(7, 3));
        QVERIFY(qvariant_cast<QPixmap>(local).size() != QSize(7, 3));
        // The server saw only the page and its web picture.
        QCOMPARE(server->requested, (QList<QByteArray>{"/help.htm", "/images/logo.png"}));
        // A reopening fetches the pictures again with the page.
        server->setPage("/images/logo.png", pngOf(QSize(13, 6)), "image/png");
        reopen();
        // The page first: asked for a picture before its page is there, the view fetches it then.
        QTRY_VERIFY(shown().contains(QStringLiteral("Logo")));
        QTRY_COMPARE(
            qvariant_cast<QImage>(view()->document()->resource(QTextDocument::ImageResource, logo))
                .size(),
            QSize(13, 6));
        // Both showings must each ask for the page and then the picture, in that order.
        QCOMPARE(server->requested, (QList<QByteArray>{"/help.htm", "/images/logo.png", "/help.htm",
                                                       "/images/logo.png"}));
    }

    void theBuiltInGuideOpensFromTheErrorPageWithoutTheNetwork() {
        // The help server is down: nothing on the network answers.
        const QString address = server->address("/tax_professionals/drovan/drovan.htm");
        server->stop();
        help = std::make_unique<THelp>(address);
        help->show();
        QVERIFY(QTest::qWaitForWindowExposed(help.get()));
        QTRY_VERIFY(shown().contains(kErrorHeading));
        QVERIFY(shown().contains(kOpenGuide));

        // The guide's clicks are checked without QTRY, so each guide page must be in place as soon
        // as the click returns.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, pointOver(kOpenGuide));
        QVERIFY(shown().contains(QStringLiteral("A year's collection, step by step")));
        QCOMPARE(view()->documentTitle(), QStringLiteral("Drovan guide: Contents"));
        // Its pages link to each other inside the window.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                          pointOver(QStringLiteral("Enter the charges")));
        QCOMPARE(view()->documentTitle(),
                 QStringLiteral("Drovan guide: Entering and changing charges"));
        QVERIFY(shown().contains(QStringLiteral("Adding a charge")));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                          pointOver(QStringLiteral("What each message means")));
        QCOMPARE(view()->documentTitle(), QStringLiteral("Drovan guide: What each message means"));
        QVERIFY(shown().contains(QStringLiteral("Save CANCELLED! Work is NOT saved!")));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                          pointOver(QStringLiteral("Contents")));
        QCOMPARE(view()->documentTitle(), QStringLiteral("Drovan guide: Contents"));
        // Nothing was asked of the network after the first attempt, and the strip keeps the
        // help page's address.
        QCOMPARE(server->requested, QList<QByteArray>{});
        QCOMPARE(find<QLineEdit>("Edit_URL")->text(), address);
        // The next showing tries the web page again.
        reopen();
        QTRY_VERIFY(shown().contains(kErrorHeading));
    }

    void everyLinkOfTheGuideLeadsToAPageOfTheGuide() {
        // The window starts at the guide's own address instead of a web page.
        help = std::make_unique<THelp>(HelpBrowser::kGuideStart.toString());
        help->show();
        QVERIFY(QTest::qWaitForWindowExposed(help.get()));
        auto *browser = find<HelpBrowser>("WebBrowser");
        const QStringList pages =
            QDir(QStringLiteral(":/guide")).entryList({QStringLiteral("*.html")});
        // Fewer than eight guide pages would mean the resources are incomplete.
        QVERIFY(pages.size() >= 8);
        QSet<QString> reached;
        for (const QString &page : pages) {
            const QUrl url(QStringLiteral("qrc:/guide/") + page);
            // Each page is opened directly, so every page's links are checked even if no click
            // would lead there.
            browser->Navigate(url.toString());
            QVERIFY2(view()->documentTitle().startsWith(QStringLiteral("Drovan guide: ")),
                     qPrintable(page));
            const QStringList links = linksOf(view()->document());
            QVERIFY2(!links.isEmpty(), qPrintable(page));
            for (const QString &link : links) {
                // A relative link resolves against the page's resource URL; for example "b.html#x"
                // from "qrc:/guide/a.html" gives "qrc:/guide/b.html#x".
                const QUrl target = url.resolved(QUrl(link));
                const QString what = page + QStringLiteral(" -> ") + link;
                QCOMPARE(target.scheme(), QStringLiteral("qrc"));
                QVERIFY2(target.path().startsWith(QStringLiteral("/guide/")), qPrintable(what));
                // A colon before the resource path, as in ":/guide/...", lets QFile read the
                // target from the resources.
                QFile file(QLatin1Char(':') + target.path());
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(what));
                // A link to a part of a page needs a matching name="..." anchor in that page's
                // source.
                if (target.hasFragment())
                    QVERIFY2(file.readAll().contains(QByteArray("name=\"") +
                                                     target.fragment().toUtf8() + '"'),
                             qPrintable(what));
                // mid(7) drops "/guide/", which is seven characters, leaving the file name in the
                // form entryList returns.
                reached.insert(target.path().mid(7));
            }
        }
        // Every page can be reached from the others.
        QCOMPARE(QSet<QString>(pages.begin(), pages.end()), reached);
        // A link to a part of another page opens that page there.
        browser->Navigate(QStringLiteral("qrc:/guide/saving.html"));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                          pointOver(QStringLiteral("the loading messages")));
        QCOMPARE(view()->documentTitle(), QStringLiteral("Drovan guide: What each message means"));
        // A scrolled view shows that the click went to the anchor and not to the top of the page.
        QVERIFY(view()->verticalScrollBar()->value() > 0);
    }

    void aGuideAddressOutsideTheGuideShowsTheErrorPage() {
        // Both a missing guide page and a resource outside the guide must be refused at once,
        // without waiting.
        help = std::make_unique<THelp>(QStringLiteral("qrc:/guide/no-such-page.html"));
        help->show();
        QVERIFY(shown().contains(kErrorHeading));
        help = std::make_unique<THelp>(QStringLiteral("qrc:/other/index.html"));
        help->show();
        QVERIFY(shown().contains(kErrorHeading));
        QVERIFY(shown().contains(QStringLiteral("not a web address")));
    }

    void everyShowingResetsTheSizeAndPosition() {
        server->setPage("/help.htm", "<p>Help</p>");
        openAt("/help.htm");
        // The window is expected to start at the top-left corner of its screen, at 1024 by 800.
        const QPoint corner = help->screen()->geometry().topLeft();
        QCOMPARE(help->size(), QSize(1024, 800));
        QCOMPARE(help->pos(), corner);
        help->move(corner + QPoint(150, 120));
        help->resize(700, 500);
        QCOMPARE(help->size(), QSize(700, 500));
        QCOMPARE(help->pos(), corner + QPoint(150, 120));
        // After the user moves and resizes the window, a new showing must put both back.
        reopen();
        QCOMPARE(help->size(), QSize(1024, 800));
        QCOMPARE(help->pos(), corner);
        // The top panel keeps its fixed height of 76 and spans the full width of the window.
        QCOMPARE(find<QFrame>("Panel1")->height(), 76);
        QCOMPARE(find<QFrame>("Panel1")->width(), help->width());
    }
};

// The moc output is included because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
