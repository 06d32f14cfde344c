#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace drovan::ui {

// What the fetch of a web address gave.
struct WebReply {
    // Why the transfer failed; empty when it did not.
    QString error;
    // The transfer was stopped at the byte limit it was given.
    bool tooLarge = false;
    QByteArray contentType;
    QByteArray body;
    // Where the body came from, after redirects.
    QUrl url;
};

// Fetches pages and pictures over HTTP and HTTPS for the help window. Redirects are followed,
// never from HTTPS down to HTTP; a transfer that stalls ends with an error.
//
// The fetcher is Qt Network's, in a module of its own (drovan_web) that is loaded the first time
// the help window goes to the web: linked into the program, Qt Network and the Kerberos and proxy
// libraries under it would be loaded at every start, before the first window.
class WebFetcher {
public:
    using Done = std::function<void(const WebReply &)>;
    virtual ~WebFetcher() = default;
    // Starts fetching `url`, at most `byteLimit` bytes; `done` runs once, on this thread, when
    // the transfer ends, unless it is cancelled first. The number names the transfer.
    virtual quint64 fetch(const QUrl &url, qint64 byteLimit, Done done) = 0;
    // Ends the transfer now; its `done` never runs. A transfer that has ended is let be.
    virtual void cancel(quint64 transfer) = 0;
};

// A fetcher of the module, loaded on first use and kept for the rest of the run; null when the
// module cannot be loaded, `why` then saying why.
std::unique_ptr<WebFetcher> makeWebFetcher(QString &why);

// What the module exports under kMakeWebFetcherName: a new fetcher that names itself `userAgent`.
using MakeWebFetcher = WebFetcher *(*)(const char *userAgent);
inline constexpr char kMakeWebFetcherName[] = "drovanMakeWebFetcher";

// The maker of the first of `places` (paths without the file suffix) that holds the module,
// loaded for the rest of the run; null when none does, `why` then saying why.
MakeWebFetcher loadWebFetcherModule(const QStringList &places, QString &why);

} // namespace drovan::ui
