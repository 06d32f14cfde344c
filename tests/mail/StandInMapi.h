#pragma once

// What the stand-in MAPI32.DLL received in its last MAPISendMail call, copied so that it
// outlives the caller's records. Shared by the stand-in and the tests; plain C types only, as
// the two are separate modules with separate run-time libraries.

#include <cstdint>

extern "C" {

struct StandInRecipient {
    unsigned long reserved;
    unsigned long recipientClass;
    const char *name;    // null when the caller passed none
    const char *address; // null when the caller passed none
    unsigned long entryIdSize;
    bool entryIdSet;
};

struct StandInFile {
    unsigned long reserved;
    unsigned long flags;
    unsigned long position;
    const char *pathName;
    const char *fileName;
    bool fileTypeSet;
};

struct StandInCall {
    unsigned long calls; // MAPISendMail calls so far in this process
    std::uintptr_t session;
    std::uintptr_t parentWindow;
    unsigned long flags;
    unsigned long reserved;
    bool messageSet;
    unsigned long messageReserved;
    const char *subject;
    const char *noteText;
    bool messageTypeSet;
    bool dateReceivedSet;
    bool conversationIdSet;
    unsigned long messageFlags;
    bool originatorSet;
    unsigned long recipientCount;
    bool recipientsSet;
    const StandInRecipient *recipients; // recipientCount entries
    unsigned long fileCount;
    bool filesSet;
    const StandInFile *files; // fileCount entries
};

// Exported by the stand-in, found by the tests with GetProcAddress.
using StandInLastCallFunction = const StandInCall *(*)();
using StandInSetResultFunction = void (*)(unsigned long);
}
