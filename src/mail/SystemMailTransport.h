#pragma once

#include "submission/MailMessage.h"

#include <memory>

namespace drovan::ui {

// The platform's way to hand mail to the desktop's mail system: Simple MAPI on Windows, the
// sendmail interface elsewhere. The program makes one for the whole run.
std::unique_ptr<MailTransport> makeSystemMailTransport();

} // namespace drovan::ui
