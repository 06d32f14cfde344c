// The module drovan_web: the help window's web access on Qt Network (platform/WebFetcher.h).

#include "platform/WebFetcher.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <utility>

namespace drovan::ui {
namespace {

// The request's transfer timeout, in milliseconds (30 seconds).
constexpr int kTransferTimeoutMs = 30'000;
// A property name set on a reply aborted for size. The finished handler reads it to tell that
// abort apart from any other error.
const char *const kTooLarge = "drovanTooLarge";

class NetworkWebFetcher final : public WebFetcher {
public:
    explicit NetworkWebFetcher(QByteArray userAgent) : userAgent_(std::move(userAgent)) {}
    ~NetworkWebFetcher() override {
        // Nothing still on its way is answered: the replies go with the access manager.
        transfers_.clear();
    }

    quint64 fetch(const QUrl &url, qint64 byteLimit, Done done) override {
        QNetworkRequest request(url);
        // Redirects are followed, but not from HTTPS to HTTP.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(kTransferTimeoutMs);
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent_);
        QNetworkReply *reply = network_.get(request);
        // Ids start at 1 because of the pre-increment.
        const quint64 transfer = ++lastTransfer_;
        transfers_.insert(transfer, reply);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, byteLimit](qint64 received, qint64 total) {
                             // `total` is -1 when the size is unknown, so then only `received`
                             // counts. A declared size over the limit aborts at the first
                             // progress. For example, with a limit of 1000, a total of 5000 aborts
                             // before the body arrives.
                             if (received > byteLimit || total > byteLimit) {
                                 reply->setProperty(kTooLarge, true);
                                 reply->abort();
                             }
                         });
        QObject::connect(reply, &QNetworkReply::finished, reply,
                         [this, transfer, reply, done = std::move(done)] {
                             // deleteLater is used because the reply is still emitting its own
                             // finished signal.
                             reply->deleteLater();
                             // Cancelled: the abort finished it.
                             if (transfers_.remove(transfer) == 0)
                                 return;
                             WebReply answer;
                             answer.tooLarge = reply->property(kTooLarge).toBool();
                             if (reply->error() != QNetworkReply::NoError)
                                 answer.error = reply->errorString();
                             // The body is read even after an error or a size abort, so `done`
                             // gets whatever arrived.
                             answer.contentType = reply->rawHeader("Content-Type");
                             answer.body = reply->readAll();
                             answer.url = reply->url();
                             done(answer);
                         });
        return transfer;
    }

    void cancel(quint64 transfer) override {
        // Taking the id out makes the finished handler find nothing to remove, so `done` is not
        // called. The QPointer is null if the reply is already gone.
        const QPointer<QNetworkReply> reply = transfers_.take(transfer);
        if (reply)
            reply->abort();
    }

private:
    const QByteArray userAgent_;
    quint64 lastTransfer_ = 0;
    // Before the access manager, so that it is still here while the replies go.
    QHash<quint64, QPointer<QNetworkReply>> transfers_;
    QNetworkAccessManager network_;
};

} // namespace
} // namespace drovan::ui

// The C entry point that creates the fetcher. The object is made with new, and the caller owns it.
extern "C" Q_DECL_EXPORT drovan::ui::WebFetcher *drovanMakeWebFetcher(const char *userAgent) {
    return new drovan::ui::NetworkWebFetcher(QByteArray(userAgent));
}
