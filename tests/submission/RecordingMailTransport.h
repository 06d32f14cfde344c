#pragma once

#include "submission/MailMessage.h"

#include <cstdint>
#include <vector>

namespace drovan::test {

// Keeps every message handed to it and answers with a code the test sets, so that no test
// reaches the real mail system. Plain C++: the core tests and the window tests both use it.
class RecordingMailTransport final : public MailTransport {
public:
    std::int32_t result = kMailSuccess;
    std::vector<MailMessage> sent;
    std::vector<std::uintptr_t> parents;

    std::int32_t send(const MailMessage &message, std::uintptr_t parentWindow) override {
        sent.push_back(message);
        parents.push_back(parentWindow);
        return result;
    }
};

} // namespace drovan::test
