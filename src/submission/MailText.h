#pragma once

#include "submission/MailMessage.h"

#include <string>
#include <string_view>
#include <vector>

namespace drovan {

// A moment for the Date header, as the local clock gives it.
struct MailDateTime {
    int year = 2000;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int utcOffsetMinutes = 0; // east of UTC positive
};

// "Sat, 12 Dec 2026 12:40:44 +0000"
std::string mailDateText(const MailDateTime &when);

// The note text a mail system receives: every body item followed by CR LF.
std::string mailNoteText(const std::vector<std::string> &body);

// CR, LF and NUL in a header value would end the header early and let the rest of the value
// pose as headers of its own; each becomes a blank.
std::string headerSafe(std::string_view value);

// An unstructured header field ("Subject: ...") from a Windows-1252 value: made header-safe,
// encoded as RFC 2047 words of UTF-8 when it is not plain ASCII, folded to short lines. Lines
// are joined by LF without a final line end.
std::string unstructuredHeader(std::string_view name, std::string_view windows1252Value);

// A file to go with the message: its name as the mail shows it and its bytes.
struct MailAttachmentFile {
    std::string fileName; // Windows-1252
    std::string bytes;
};

// The message as RFC 5322 text for the sendmail interface: LF line ends (sendmail turns them
// into CR LF on the wire), To for the first recipient and Cc for the others, Subject, Date,
// MIME-Version and a UTF-8 text/plain body made from the Windows-1252 body items; with files, a
// multipart/mixed message whose files follow the text as base64 parts. A body line too long for
// SMTP is sent quoted-printable.
std::string sendmailText(const MailMessage &message, std::string_view dateText,
                         const std::vector<MailAttachmentFile> &files = {});

// The file-name part of an attachment path: what follows its last backslash, slash or colon.
std::string attachmentFileName(std::string_view path);

} // namespace drovan
