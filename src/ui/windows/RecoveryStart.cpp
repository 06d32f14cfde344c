/*
 * Offers, at start-up, the recovery copies that ended runs left in the folder, one at a time. Each
 * copy is read from disk. One that cannot be read is set aside with a message, and one the user
 * declines is deleted. The first one accepted fills the main window's document, and its path and
 * lock pass to the window's recovery keeper, which ends the offers. recoveryQuestion builds the
 * question's text from the copy's header, its row count and its last-change time.
 */
#include "windows/RecoveryStart.h"

#include "chargefile/ChargeFileReader.h"
#include "chargefile/RecoveryCopy.h"
#include "document/CollectionDocument.h"
#include "platform/Prompts.h"
#include "platform/TextCodec.h"
#include "undo/DocumentUndo.h"
#include "windows/RegionalUtilityPayments.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>

#include <string_view>

namespace drovan::ui {
namespace {

RecoveryRead readCopyFile(const QString &path) {
    QFile file(path);
    // A file that will not open counts as NotACopy and a failed read as Truncated; both come back
    // with no copy, and the caller checks only whether a copy is present.
    if (!file.open(QIODevice::ReadOnly))
        return {RecoveryReadError::NotACopy, std::nullopt};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {RecoveryReadError::Truncated, std::nullopt};
    return readRecoveryCopy(std::string_view(bytes.constData(), bytes.size()));
}

// The collection as the copy kept it, with its unsaved-changes note: the copy's changes were
// never saved.
void openRecovered(TRegionalDistrictPayments &window, RecoveryCopy copy) {
    // The header, charges and file state are all in place before the document is marked unsaved
    // and the welcome panel closes, so the panels open on the whole recovered collection.
    CollectionDocument &document = window.document();
    document.setHeader(std::move(copy.header));
    document.replaceCharges(std::move(copy.charges));
    document.setFileState(std::move(copy.statusText), std::move(copy.workingFile));
    document.markUnsaved();
    window.edits().clearUnsaved();
    window.CloseWelcomGroup();
}

} // namespace

QString recoveryQuestion(const RecoveryCopy &copy, const QLocale &locale) {
    // lastChangedMs counts milliseconds since the epoch; it is turned to local time before the
    // locale formats it.
    const QDateTime changed = QDateTime::fromMSecsSinceEpoch(copy.lastChangedMs).toLocalTime();
    return QStringLiteral("Drovan ended before these changes were saved:\n\n"
                          "%1 charges, %2 %3, tax year %4, last changed %5.\n\n"
                          "Do you want to recover them?")
        .arg(QString::number(copy.charges.rowCount()), toQString(copy.header.code),
             toQString(copy.header.name), toQString(copy.header.taxYear),
             locale.toString(changed, QLocale::ShortFormat));
}

void startRecovery(TRegionalDistrictPayments &window, Prompts &prompts, const QString &folder) {
    RecoveryKeeper &keeper = window.recovery();
    keeper.start(folder);
    std::vector<OrphanedCopy> copies = orphanedCopies(folder);
    for (OrphanedCopy &orphan : copies) {
        RecoveryRead read = readCopyFile(orphan.path);
        if (!read.copy) {
            (void)setCopyAside(orphan.path);
            prompts.message(&window, toQString(kLoadFailedMessage));
            continue;
        }
        const bool recover = prompts.question(&window, kRecoverCaption,
                                              recoveryQuestion(*read.copy, window.locale()),
                                              PromptIcon::Question, PromptDefault::Yes);
        if (!recover) {
            QFile::remove(orphan.path);
            continue;
        }
        // The timestamp is taken before the copy is moved into openRecovered, because the move
        // leaves read.copy unusable.
        const std::int64_t lastChanged = read.copy->lastChangedMs;
        openRecovered(window, std::move(*read.copy));
        // The orphan's lock moves to the keeper along with the path, so the adopted copy stays
        // held by this run.
        keeper.adopt(lastChanged, orphan.path, std::move(orphan.lock));
        // One collection at a time: copies not yet offered wait for the next start.
        break;
    }
}

} // namespace drovan::ui
