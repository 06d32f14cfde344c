#include "mail/SystemMailTransport.h"

#ifdef _WIN32
#include "mail/SimpleMapiTransport.h"
#else
#include "mail/SendmailTransport.h"
#endif

namespace drovan::ui {

std::unique_ptr<MailTransport> makeSystemMailTransport() {
#ifdef _WIN32
    // Windows: Simple MAPI through the desktop's default mail program (built in src/mapi).
    return std::make_unique<SimpleMapiTransport>();
#else
    return std::make_unique<SendmailTransport>();
#endif
}

} // namespace drovan::ui
