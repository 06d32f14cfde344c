#pragma once

#include "submission/MailMessage.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace drovan::ui {

// Hands a message to the system's mail transport through the sendmail interface that every Unix
// mail system provides: the first existing program of the candidates, run with "-t -i" (take the
// recipients from the headers, a lone dot is no end of input) and the message on its standard
// input. 0 when it accepted the message, 1 when no candidate exists (decided at the first send
// and kept for the run), 2 when it could not be run or refused the message.
class SendmailTransport final : public MailTransport {
public:
    static QStringList defaultCandidates();

    explicit SendmailTransport(QStringList candidates = defaultCandidates(),
                               std::function<QDateTime()> now = {});

    std::int32_t send(const MailMessage &message, std::uintptr_t parentWindow) override;

private:
    QStringList candidates_;
    std::function<QDateTime()> now_;
    // Empty until the first send; then the program found, or an empty string for none.
    std::optional<QString> program_;
};

} // namespace drovan::ui
