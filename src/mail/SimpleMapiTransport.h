#pragma once

#include "submission/MailMessage.h"

#include <cstddef>
#include <cstdint>

namespace drovan {

// Hands a message to the desktop's mail program through Simple MAPI (MAPISendMail of
// MAPI32.DLL), without a compose window; the mail program may ask the user to log on.
//
// Whether the system declares a Simple MAPI provider is asked once per process, at the first
// send, and that answer holds for the rest of the run; the library is loaded and its entry looked
// up at that first send too, and released when the process ends. Without a provider, library or
// entry a send returns kMailNoTransport and no mail system is involved.
class SimpleMapiTransport final : public MailTransport {
public:
    // The recipient table handed to MAPISendMail has this many entries.
    static constexpr std::size_t kMaxRecipients = 101;
    // Returned, without reaching the mail system, for more recipients than the table holds.
    static constexpr std::int32_t kTooManyRecipients = 10;

    std::int32_t send(const MailMessage &message, std::uintptr_t parentWindow) override;
};

} // namespace drovan
