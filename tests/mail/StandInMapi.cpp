// A stand-in for MAPI32.DLL: records what MAPISendMail receives and returns a code the test
// chooses. Built without the entry (DROVAN_STAND_IN_WITHOUT_SEND_MAIL) it is a MAPI32.DLL that
// lacks MAPISendMail.
#include "StandInMapi.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <mapi.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Holds the copy of the last MAPISendMail call. Every pointer in call refers to texts, recipients
// or files of this same object, so each one stays valid until the next MAPISendMail clears those
// stores.
struct Recorded {
    StandInCall call{};
    std::deque<std::string> texts; // a deque keeps the pointers handed out valid as it grows
    std::vector<StandInRecipient> recipients;
    std::vector<StandInFile> files;
    unsigned long result = 0;

    // Copies text into texts and hands back the copy. A null input stays null, so a test can tell
    // a field the caller left unset from an empty string.
    const char *keep(const char *text) {
        if (text == nullptr) {
            return nullptr;
        }
        texts.emplace_back(text);
        return texts.back().c_str();
    }
};

// One record is shared by all the exports and built on first use. StandInLastCall before any
// MAPISendMail therefore sees a call count of zero, null pointers and false flags.
Recorded &recorded() {
    static Recorded instance;
    return instance;
}

} // namespace

extern "C" {

// Returns a pointer into the record, not a copy, so the caller sees each later call through the
// same pointer.
__declspec(dllexport) const StandInCall *StandInLastCall() {
    return &recorded().call;
}

// The code MAPISendMail returns from now on, even for a null message. It holds until set again.
__declspec(dllexport) void StandInSetResult(unsigned long result) {
    recorded().result = result;
}

#ifndef DROVAN_STAND_IN_WITHOUT_SEND_MAIL
__declspec(dllexport) ULONG WINAPI
    MAPISendMail(LHANDLE session, ULONG_PTR parentWindow, lpMapiMessage message, FLAGS flags,
                 ULONG reserved) {
    Recorded &r = recorded();
    // The count is read before the reset below, which would zero it. After two calls, the third
    // records calls as 3.
    const unsigned long calls = r.call.calls + 1;
    r.call = StandInCall{};
    // Clearing the stores frees the previous call's strings and tables, so pointers from earlier
    // StandInLastCall reads no longer hold.
    r.texts.clear();
    r.recipients.clear();
    r.files.clear();
    r.call.calls = calls;
    r.call.session = session;
    r.call.parentWindow = parentWindow;
    r.call.flags = flags;
    r.call.reserved = reserved;
    // With no message, only the call-level fields are recorded and the rest keep their reset
    // values.
    r.call.messageSet = message != nullptr;
    if (message == nullptr) {
        return r.result;
    }
    r.call.messageReserved = message->ulReserved;
    r.call.subject = r.keep(message->lpszSubject);
    r.call.noteText = r.keep(message->lpszNoteText);
    r.call.messageTypeSet = message->lpszMessageType != nullptr;
    r.call.dateReceivedSet = message->lpszDateReceived != nullptr;
    r.call.conversationIdSet = message->lpszConversationID != nullptr;
    r.call.messageFlags = message->flFlags;
    r.call.originatorSet = message->lpOriginator != nullptr;
    r.call.recipientCount = message->nRecipCount;
    r.call.recipientsSet = message->lpRecips != nullptr;
    // The count is recorded even when the table is null. That case shows as recipientCount N with
    // recipientsSet false and no entries.
    if (message->lpRecips != nullptr) {
        for (ULONG i = 0; i < message->nRecipCount; ++i) {
            const MapiRecipDesc &in = message->lpRecips[i];
            r.recipients.push_back({in.ulReserved, in.ulRecipClass, r.keep(in.lpszName),
                                    r.keep(in.lpszAddress), in.ulEIDSize, in.lpEntryID != nullptr});
        }
    }
    // Taken after the loop, because push_back may move the vector's storage.
    r.call.recipients = r.recipients.data();
    r.call.fileCount = message->nFileCount;
    r.call.filesSet = message->lpFiles != nullptr;
    if (message->lpFiles != nullptr) {
        for (ULONG i = 0; i < message->nFileCount; ++i) {
            const MapiFileDesc &in = message->lpFiles[i];
            r.files.push_back({in.ulReserved, in.flFlags, in.nPosition, r.keep(in.lpszPathName),
                               r.keep(in.lpszFileName), in.lpFileType != nullptr});
        }
    }
    r.call.files = r.files.data();
    return r.result;
}
#endif
}
