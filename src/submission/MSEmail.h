#pragma once

#include "submission/MailMessage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace drovan {

// Simple MAPI's error for a message with more recipients than its fixed table holds.
inline constexpr std::int32_t kMailTooManyRecipients = 10;

// Gathers one e-mail and hands it to the mail system in one call. Texts are Windows-1252 bytes;
// a transport converts them as its mail system needs.
class TMSEmail {
public:
    // The recipient table of a send has room for this many addresses.
    static constexpr std::size_t kMaxRecipients = 101;

    explicit TMSEmail(MailTransport &transport) : transport_(transport) {}
    static std::unique_ptr<TMSEmail> Create(MailTransport &transport) {
        return std::make_unique<TMSEmail>(transport);
    }

    // Empties the lists and the subject; EMResult keeps the last send's code.
    void Clear();

    // Sends what was gathered; parentWindow owns anything the mail system shows. The code is
    // also kept in EMResult. More than kMaxRecipients addresses are refused without a send.
    std::uint32_t SendEMail(std::uintptr_t parentWindow);

    std::vector<std::string> Recipient;
    std::string Subject;
    std::vector<std::string> Body;
    std::vector<std::string> Attachment;
    std::int32_t EMResult = 0;

private:
    MailTransport &transport_;
};

} // namespace drovan
