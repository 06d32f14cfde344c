#include "mail/SendmailTransport.h"

#include "platform/TextCodec.h"

#include "submission/MailText.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <string>
#include <vector>

namespace drovan::ui {
namespace {

std::string dateHeaderText(const QDateTime &now) {
    const QDate date = now.date();
    const QTime time = now.time();
    return mailDateText(MailDateTime{date.year(), date.month(), date.day(), time.hour(),
                                     time.minute(), time.second(), now.offsetFromUtc() / 60});
}

// Simple MAPI's codes for an attachment that is missing or cannot be read.
constexpr std::int32_t kAttachmentNotFound = 11;
constexpr std::int32_t kAttachmentOpenFailure = 12;

} // namespace

QStringList SendmailTransport::defaultCandidates() {
    return {QStringLiteral("/usr/sbin/sendmail"), QStringLiteral("/usr/lib/sendmail")};
}

SendmailTransport::SendmailTransport(QStringList candidates, std::function<QDateTime()> now)
    : candidates_(std::move(candidates)), now_(std::move(now)) {
    if (!now_)
        now_ = [] {
            return QDateTime::currentDateTime();
        };
}

std::int32_t SendmailTransport::send(const MailMessage &message, std::uintptr_t) {
    if (!program_) {
        program_ = QString();
        for (const QString &candidate : candidates_) {
            const QFileInfo info(candidate);
            if (info.exists() && info.isFile() && info.isExecutable()) {
                program_ = candidate;
                break;
            }
        }
    }
    if (program_->isEmpty())
        return kMailNoTransport;

    std::vector<MailAttachmentFile> files;
    for (const std::string &path : message.attachments) {
        // Paths are Windows-1252 like every text of the core; the file system's names are not.
        QFile file(toQString(path));
        if (!file.exists())
            return kAttachmentNotFound;
        if (!file.open(QIODevice::ReadOnly))
            return kAttachmentOpenFailure;
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return kAttachmentOpenFailure;
        files.push_back({attachmentFileName(path), bytes.toStdString()});
    }
    const std::string text = sendmailText(message, dateHeaderText(now_()), files);

    // An argument list, never a shell: nothing in the message reaches a command line.
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(*program_, {QStringLiteral("-t"), QStringLiteral("-i")});
    if (!process.waitForStarted(-1))
        return kMailFailure;
    // The channel closes once every byte has reached the program.
    const auto size = static_cast<qint64>(text.size());
    if (process.write(text.data(), size) != size)
        return kMailFailure;
    process.closeWriteChannel();
    // No time limit: the mail system returns when it has taken or refused the message.
    if (!process.waitForFinished(-1))
        return kMailFailure;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return kMailFailure;
    return kMailSuccess;
}

} // namespace drovan::ui
