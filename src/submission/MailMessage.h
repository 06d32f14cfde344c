#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drovan {

// One e-mail as the program hands it to the mail system. Texts are Windows-1252 bytes; a body
// item may hold line breaks of its own.
struct MailMessage {
    std::vector<std::string> recipients;
    std::string subject;
    std::vector<std::string> body;
    std::vector<std::string> attachments;
};

// Result codes as Simple MAPI gives them: 0 accepted, 1 no mail system (or the user cancelled
// its logon), 2 a general failure; any other code is passed back unchanged.
inline constexpr std::int32_t kMailSuccess = 0;
inline constexpr std::int32_t kMailNoTransport = 1;
inline constexpr std::int32_t kMailFailure = 2;

// A way to hand a message to the mail system. parentWindow is the native handle of the window
// that is to own anything the mail system shows (0 for none).
class MailTransport {
public:
    virtual ~MailTransport() = default;
    virtual std::int32_t send(const MailMessage &message, std::uintptr_t parentWindow) = 0;
};

} // namespace drovan
