#include "SimpleMapiTransport.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <mapi.h>

#include <array>
#include <string>
#include <vector>

namespace drovan {
namespace {

// The machine-wide declaration of a Simple MAPI provider: the value MAPI reading exactly "1".
bool providerDeclared() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows Messaging Subsystem", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    // Room for "1" and its terminator: a longer value does not fit, and is not "1" either.
    std::array<wchar_t, 2> data{};
    DWORD type = 0;
    DWORD size = sizeof(data);
    const LONG status = RegQueryValueExW(key, L"MAPI", nullptr, &type,
                                         reinterpret_cast<BYTE *>(data.data()), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return false;
    }
    // The stored string may or may not carry its terminator.
    std::wstring value(data.data(), size / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') {
        value.pop_back();
    }
    return value == L"1";
}

// MAPI32.DLL and its MAPISendMail, found once per process at the first send.
class SimpleMapiLibrary {
public:
    SimpleMapiLibrary() {
        if (!providerDeclared()) {
            return;
        }
        module_ = LoadLibraryW(L"MAPI32.DLL");
        if (module_ == nullptr) {
            return;
        }
        // Through a plain function pointer type, the one cast GCC accepts between unrelated
        // function pointer types.
        const auto entry = reinterpret_cast<void (*)()>(GetProcAddress(module_, "MAPISendMail"));
        sendMail_ = reinterpret_cast<LPMAPISENDMAIL>(entry);
    }
    ~SimpleMapiLibrary() {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    SimpleMapiLibrary(const SimpleMapiLibrary &) = delete;
    SimpleMapiLibrary &operator=(const SimpleMapiLibrary &) = delete;

    LPMAPISENDMAIL sendMail() const { return sendMail_; }

private:
    HMODULE module_ = nullptr;
    LPMAPISENDMAIL sendMail_ = nullptr;
};

SimpleMapiLibrary &simpleMapi() {
    static SimpleMapiLibrary library;
    return library;
}

// The program's texts are Windows-1252; Simple MAPI takes the system's ANSI code page, so a
// character that code page lacks reaches the mail system in its ANSI conversion.
std::string toAnsi(const std::string &windows1252) {
    if (windows1252.empty() || GetACP() == 1252) {
        return windows1252;
    }
    const int inLength = static_cast<int>(windows1252.size());
    const int wideLength = MultiByteToWideChar(1252, 0, windows1252.data(), inLength, nullptr, 0);
    if (wideLength <= 0) {
        return windows1252;
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(1252, 0, windows1252.data(), inLength, wide.data(), wideLength);
    const int ansiLength =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (ansiLength <= 0) {
        return windows1252;
    }
    std::string ansi(static_cast<std::size_t>(ansiLength), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, ansi.data(), ansiLength, nullptr,
                        nullptr);
    return ansi;
}

// What follows the last backslash or colon of a path.
std::string fileNamePart(const std::string &path) {
    const std::size_t separator = path.find_last_of("\\:");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

} // namespace

std::int32_t SimpleMapiTransport::send(const MailMessage &message, std::uintptr_t parentWindow) {
    if (message.recipients.size() > kMaxRecipients) {
        return kTooManyRecipients;
    }
    const LPMAPISENDMAIL sendMail = simpleMapi().sendMail();
    if (sendMail == nullptr) {
        return kMailNoTransport;
    }

    // The records point into these strings, which stay unchanged until the call returns.
    std::vector<std::string> names;
    std::vector<std::string> addresses;
    names.reserve(message.recipients.size());
    addresses.reserve(message.recipients.size());
    std::array<MapiRecipDesc, kMaxRecipients> recipients{};
    for (std::size_t i = 0; i < message.recipients.size(); ++i) {
        names.push_back(toAnsi(message.recipients[i]));
        addresses.push_back("SMTP:" + names.back());
        recipients[i].ulRecipClass = i == 0 ? MAPI_TO : MAPI_CC;
        recipients[i].lpszName = names.back().data();
        recipients[i].lpszAddress = addresses.back().data();
    }

    std::vector<std::string> paths;
    std::vector<std::string> fileNames;
    paths.reserve(message.attachments.size());
    fileNames.reserve(message.attachments.size());
    std::vector<MapiFileDesc> files(message.attachments.size());
    for (std::size_t i = 0; i < message.attachments.size(); ++i) {
        paths.push_back(toAnsi(message.attachments[i]));
        fileNames.push_back(fileNamePart(paths.back()));
        files[i].nPosition = static_cast<ULONG>(-1); // not placed inside the text
        files[i].lpszPathName = paths.back().data();
        files[i].lpszFileName = fileNames.back().data();
    }

    std::string subject = toAnsi(message.subject);
    std::string noteText;
    for (const std::string &item : message.body) {
        noteText += toAnsi(item);
        noteText += "\r\n";
    }

    MapiMessage mapiMessage{};
    mapiMessage.lpszSubject = subject.data();
    mapiMessage.lpszNoteText = noteText.data();
    mapiMessage.nRecipCount = static_cast<ULONG>(message.recipients.size());
    mapiMessage.lpRecips = recipients.data();
    if (!files.empty()) {
        mapiMessage.nFileCount = static_cast<ULONG>(files.size());
        mapiMessage.lpFiles = files.data();
    }

    const ULONG result =
        sendMail(0, static_cast<ULONG_PTR>(parentWindow), &mapiMessage, MAPI_LOGON_UI, 0);
    return static_cast<std::int32_t>(result);
}

} // namespace drovan
