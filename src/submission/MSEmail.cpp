/*
 * Gathers an e-mail's parts and sends them through the injected transport as one MailMessage; an
 * over-long recipient list gets the Simple MAPI error without any send.
 */
#include "submission/MSEmail.h"

namespace drovan {

void TMSEmail::Clear() {
    Recipient.clear();
    Subject.clear();
    Body.clear();
    Attachment.clear();
}

std::uint32_t TMSEmail::SendEMail(std::uintptr_t parentWindow) {
    if (Recipient.size() > kMaxRecipients) {
        EMResult = kMailTooManyRecipients;
    } else {
        const MailMessage message{Recipient, Subject, Body, Attachment};
        EMResult = transport_.send(message, parentWindow);
    }
    return static_cast<std::uint32_t>(EMResult);
}

} // namespace drovan
