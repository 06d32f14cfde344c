// The Simple MAPI transport under Wine, against the stand-in MAPI32.DLL built beside this test.
// Each suite needs its own process state, because the transport asks for the provider once per
// run: CTest runs one suite per process, after setting the registry with `wine reg`.
#include "StandInMapi.h"
#include "mail/SimpleMapiTransport.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <mapi.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The HKEY_LOCAL_MACHINE key whose MAPI value the fixtures require to be "1" or not "1".
const wchar_t kProviderKey[] = L"SOFTWARE\\Microsoft\\Windows Messaging Subsystem";

// The provider value as a string, or nothing when it is absent or not a string.
std::optional<std::wstring> providerValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProviderKey, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The size passed is one character short of the 64-character buffer, so the data always stays
    // null-terminated. A longer value makes the query fail and gives nothing.
    std::vector<wchar_t> data(64, L'\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
    const LONG status = RegQueryValueExW(key, L"MAPI", nullptr, &type,
                                         reinterpret_cast<BYTE *>(data.data()), &size);
    RegCloseKey(key);
    // Only REG_SZ counts, so a REG_EXPAND_SZ or REG_DWORD value reads as absent.
    if (status != ERROR_SUCCESS || type != REG_SZ) {
        return std::nullopt;
    }
    return std::wstring(data.data());
}

bool mapiLoaded() {
    // Checks without loading, so it cannot itself cause the load it is meant to detect.
    return GetModuleHandleW(L"MAPI32.DLL") != nullptr;
}

// GetProcAddress gives FARPROC. Passing through void(*)() casts it to the wanted function type,
// and a missing export gives null.
template <typename Function> Function standInEntry(HMODULE module, const char *name) {
    const auto entry = reinterpret_cast<void (*)()>(GetProcAddress(module, name));
    return reinterpret_cast<Function>(entry);
}

drovan::MailMessage messageTo(std::vector<std::string> recipients) {
    drovan::MailMessage message;
    message.recipients = std::move(recipients);
    message.subject = "Charges";
    message.body = {"line"};
    return message;
}

// "(null)" makes a missing pointer distinct from an empty string in comparisons and failure
// output.
std::string text(const char *value) {
    return value == nullptr ? "(null)" : value;
}

// The provider is declared and MAPI32.DLL is the stand-in.
class ProviderDeclared : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(providerValue(), std::optional<std::wstring>(L"1"))
            << "the run must declare the provider first";
        // The same name gives the module the transport will load in this process. Loading it here
        // takes an extra reference until TearDown.
        standIn_ = LoadLibraryW(L"MAPI32.DLL");
        ASSERT_NE(standIn_, nullptr) << "MAPI32.DLL not found; WINEDLLOVERRIDES=mapi32=n?";
        lastCall_ = standInEntry<StandInLastCallFunction>(standIn_, "StandInLastCall");
        setResult_ = standInEntry<StandInSetResultFunction>(standIn_, "StandInSetResult");
        ASSERT_NE(lastCall_, nullptr) << "MAPI32.DLL is not the stand-in";
        ASSERT_NE(setResult_, nullptr);
        // Resets the result so a code set by an earlier test in this process cannot leak into this
        // one. sendAndRecord expects 0.
        setResult_(0);
    }
    // Resets the result and drops this fixture's reference to the module.
    void TearDown() override {
        if (standIn_ != nullptr) {
            setResult_(0);
            FreeLibrary(standIn_);
        }
    }

    // Sends and returns what reached MAPISendMail; fails the test when nothing did.
    const StandInCall &sendAndRecord(const drovan::MailMessage &message,
                                     std::uintptr_t parent = 0) {
        // The call count is process-wide and shared by all tests in the suite, so the check
        // compares against the count before the send.
        const unsigned long before = lastCall_()->calls;
        EXPECT_EQ(transport_.send(message, parent), 0);
        const StandInCall &call = *lastCall_();
        EXPECT_EQ(call.calls, before + 1) << "MAPISendMail was not called once";
        return call;
    }

    drovan::SimpleMapiTransport transport_;
    HMODULE standIn_ = nullptr;
    StandInLastCallFunction lastCall_ = nullptr;
    StandInSetResultFunction setResult_ = nullptr;
};

TEST_F(ProviderDeclared, OneRecipientIsMapiToWithSmtpAddress) {
    const StandInCall &call = sendAndRecord(messageTo({"collections@office.example"}));
    ASSERT_TRUE(call.messageSet);
    ASSERT_EQ(call.recipientCount, 1u);
    ASSERT_TRUE(call.recipientsSet);
    const StandInRecipient &to = call.recipients[0];
    EXPECT_EQ(to.recipientClass, static_cast<unsigned long>(MAPI_TO));
    EXPECT_EQ(text(to.name), "collections@office.example");
    // The first recipient is MAPI_TO, named by the bare address, with the address itself prefixed
    // "SMTP:". No entry ID is passed.
    EXPECT_EQ(text(to.address), "SMTP:collections@office.example");
    EXPECT_EQ(to.reserved, 0u);
    EXPECT_EQ(to.entryIdSize, 0u);
    EXPECT_FALSE(to.entryIdSet);
}

TEST_F(ProviderDeclared, LaterRecipientsAreCarbonCopiesInOrder) {
    const StandInCall &call =
        sendAndRecord(messageTo({"a@x.example", "b@x.example", "c@x.example"}));
    ASSERT_EQ(call.recipientCount, 3u);
    const char *const addresses[] = {"SMTP:a@x.example", "SMTP:b@x.example", "SMTP:c@x.example"};
    // Only the first recipient is MAPI_TO, and the rest keep their order as MAPI_CC.
    const unsigned long classes[] = {MAPI_TO, MAPI_CC, MAPI_CC};
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(call.recipients[i].recipientClass, classes[i]);
        EXPECT_EQ(text(call.recipients[i].address), addresses[i]);
    }
}

TEST_F(ProviderDeclared, FlagsAreLogonUiAloneWithoutSessionAndWithTheParentWindow) {
    const StandInCall &call = sendAndRecord(messageTo({"a@x.example"}), 0x5a5a);
    // MAPI_LOGON_UI is the only flag, the session is zero, and the parent argument reaches
    // parentWindow unchanged.
    EXPECT_EQ(call.flags, static_cast<unsigned long>(MAPI_LOGON_UI));
    EXPECT_EQ(call.session, 0u);
    EXPECT_EQ(call.parentWindow, 0x5a5au);
    EXPECT_EQ(call.reserved, 0u);
}

TEST_F(ProviderDeclared, BodyItemsAreEachFollowedByCrLf) {
    struct Case {
        std::vector<std::string> body;
        std::string noteText;
    };
    // An empty body gives an empty string rather than null. One empty item gives a single CRLF. An
    // item's own CRLF is kept and another is added after it.
    const Case cases[] = {
        {{"a", "b"}, "a\r\nb\r\n"},
        {{}, ""},
        {{""}, "\r\n"},
        {{"own\r\nbreak", "x"}, "own\r\nbreak\r\nx\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.noteText);
        drovan::MailMessage message = messageTo({"a@x.example"});
        message.body = c.body;
        EXPECT_EQ(text(sendAndRecord(message).noteText), c.noteText);
    }
}

TEST_F(ProviderDeclared, SubjectIsPassedAndUnnamedFieldsStayEmpty) {
    drovan::MailMessage message = messageTo({"a@x.example"});
    message.subject = "RD 07 charges for 2026";
    const StandInCall &call = sendAndRecord(message);
    EXPECT_EQ(text(call.subject), "RD 07 charges for 2026");
    EXPECT_EQ(call.messageReserved, 0u);
    EXPECT_FALSE(call.messageTypeSet);
    EXPECT_FALSE(call.dateReceivedSet);
    EXPECT_FALSE(call.conversationIdSet);
    EXPECT_FALSE(call.originatorSet);
    EXPECT_EQ(call.messageFlags, 0u);
}

TEST_F(ProviderDeclared, NoAttachmentsGiveNoFileTable) {
    const StandInCall &call = sendAndRecord(messageTo({"a@x.example"}));
    EXPECT_EQ(call.fileCount, 0u);
    EXPECT_FALSE(call.filesSet);
}

TEST_F(ProviderDeclared, AttachmentsAreNamedByWhatFollowsTheLastBackslashOrColon) {
    drovan::MailMessage message = messageTo({"a@x.example"});
    // Expected names: "C:\Data\RD07 2026.txt" gives "RD07 2026.txt", "D:charges.txt" gives
    // "charges.txt", and "plain.txt", having neither separator, stays whole.
    message.attachments = {"C:\\Data\\RD07 2026.txt", "D:charges.txt", "plain.txt"};
    const StandInCall &call = sendAndRecord(message);
    ASSERT_EQ(call.fileCount, 3u);
    ASSERT_TRUE(call.filesSet);
    const char *const names[] = {"RD07 2026.txt", "charges.txt", "plain.txt"};
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const StandInFile &file = call.files[i];
        EXPECT_EQ(text(file.pathName), message.attachments[i]);
        EXPECT_EQ(text(file.fileName), names[i]);
        // The position is all bits set. The path is passed as given, with no flags and no file
        // type.
        EXPECT_EQ(file.position, 0xFFFFFFFFu);
        EXPECT_EQ(file.flags, 0u);
        EXPECT_EQ(file.reserved, 0u);
        EXPECT_FALSE(file.fileTypeSet);
    }
}

TEST_F(ProviderDeclared, NoRecipientsStillPassTheTable) {
    // With no recipients the count is 0, yet the table pointer is still non-null.
    const StandInCall &call = sendAndRecord(messageTo({}));
    EXPECT_EQ(call.recipientCount, 0u);
    EXPECT_TRUE(call.recipientsSet);
}

TEST_F(ProviderDeclared, TheMailSystemsCodeIsPassedBack) {
    for (const unsigned long code : {1ul, 2ul, 3ul, 26ul}) {
        SCOPED_TRACE(code);
        setResult_(code);
        const unsigned long before = lastCall_()->calls;
        EXPECT_EQ(transport_.send(messageTo({"a@x.example"}), 0), static_cast<std::int32_t>(code));
        EXPECT_EQ(lastCall_()->calls, before + 1);
    }
}

TEST_F(ProviderDeclared, AFullTableIsSentAndOneMoreRecipientIsRefusedBeforeTheMailSystem) {
    std::vector<std::string> recipients;
    // kMaxRecipients entries, which the assertion below pins at 101. The last one, index 100, is
    // still a carbon copy.
    for (std::size_t i = 0; i < drovan::SimpleMapiTransport::kMaxRecipients; ++i) {
        recipients.push_back("r" + std::to_string(i) + "@x.example");
    }
    const StandInCall &call = sendAndRecord(messageTo(recipients));
    ASSERT_EQ(call.recipientCount, 101u);
    EXPECT_EQ(call.recipients[100].recipientClass, static_cast<unsigned long>(MAPI_CC));
    EXPECT_EQ(text(call.recipients[100].address), "SMTP:r100@x.example");

    recipients.push_back("one.more@x.example");
    const unsigned long before = lastCall_()->calls;
    // One recipient over the limit gives kTooManyRecipients. The unchanged call count shows
    // MAPISendMail was never called.
    EXPECT_EQ(transport_.send(messageTo(recipients), 0),
              drovan::SimpleMapiTransport::kTooManyRecipients);
    EXPECT_EQ(lastCall_()->calls, before);
}

TEST_F(ProviderDeclared, Windows1252TextReachesAnAnsiCodePage1252Unchanged) {
    // Under code page 1252 the bytes need no conversion, so subject and body arrive byte for byte,
    // with CRLF added to the body.
    ASSERT_EQ(GetACP(), 1252u) << "this run's ANSI code page";
    drovan::MailMessage message = messageTo({"a@x.example"});
    message.subject = "Caf\xE9 \x80";
    message.body = {"Stra\xDF"
                    "e"};
    const StandInCall &call = sendAndRecord(message);
    EXPECT_EQ(text(call.subject), "Caf\xE9 \x80");
    EXPECT_EQ(text(call.noteText), "Stra\xDF"
                                   "e\r\n");
}

// The provider is declared, MAPI32.DLL is the stand-in, and the ANSI code page is Cyrillic
// (LC_ALL=ru_RU.UTF-8 under Wine).
class AnsiCodePage1251 : public ProviderDeclared {};

TEST_F(AnsiCodePage1251, Windows1252TextReachesTheMailSystemInItsAnsiConversion) {
    // Under code page 1251 the euro byte 0x80 must arrive as 0x88. The eight-byte size shows one
    // byte per character, and 0xE9 must come out as some other byte.
    ASSERT_EQ(GetACP(), 1251u) << "this run's ANSI code page";
    drovan::MailMessage message = messageTo({"a@x.example"});
    // The euro sign is 0x80 in Windows-1252 and 0x88 in Windows-1251; 0xE9 would be a Cyrillic
    // letter there.
    message.subject = "\x80 5 Caf\xE9";
    const StandInCall &call = sendAndRecord(message);
    const std::string subject = text(call.subject);
    ASSERT_EQ(subject.size(), 8u) << subject;
    EXPECT_EQ(subject.substr(0, 7), "\x88 5 Caf");
    EXPECT_NE(subject[7], '\xE9');
}

// The provider value is absent or other than "1".
class NoProvider : public ::testing::Test {
protected:
    void SetUp() override {
        // Requires the run to have removed the provider value, or set it to anything other than
        // "1", before this suite.
        ASSERT_NE(providerValue(), std::optional<std::wstring>(L"1"))
            << "the run must remove the provider first";
    }
    drovan::SimpleMapiTransport transport_;
};

TEST_F(NoProvider, SendGivesOneWithoutLoadingTheLibrary) {
    // The library is not loaded before or after the send, so deciding "no transport" never touches
    // MAPI32.DLL.
    ASSERT_FALSE(mapiLoaded());
    EXPECT_EQ(transport_.send(messageTo({"a@x.example"}), 0), drovan::kMailNoTransport);
    EXPECT_FALSE(mapiLoaded());
}

TEST_F(NoProvider, TheAnswerOfTheFirstSendHoldsForTheRun) {
    // The first send fixes the answer for this transport. Declaring the provider afterwards must
    // not change it, and must not load the library.
    EXPECT_EQ(transport_.send(messageTo({"a@x.example"}), 0), drovan::kMailNoTransport);

    // Declare the provider for the rest of this process, then put the value back as it was.
    const std::optional<std::wstring> before = providerValue();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProviderKey, 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t one[] = L"1";
    ASSERT_EQ(
        RegSetValueExW(key, L"MAPI", 0, REG_SZ, reinterpret_cast<const BYTE *>(one), sizeof(one)),
        ERROR_SUCCESS);
    // The library state is read at once. The registry is restored right after, before any
    // expectation is checked.
    const std::int32_t second = transport_.send(messageTo({"a@x.example"}), 0);
    const bool loaded = mapiLoaded();
    if (before) {
        // The byte size includes the terminating null: (length + 1) × 2. For L"1", sizeof gives 4
        // bytes the same way.
        RegSetValueExW(key, L"MAPI", 0, REG_SZ, reinterpret_cast<const BYTE *>(before->c_str()),
                       static_cast<DWORD>((before->size() + 1) * sizeof(wchar_t)));
    } else {
        RegDeleteValueW(key, L"MAPI");
    }
    RegCloseKey(key);

    EXPECT_EQ(second, drovan::kMailNoTransport);
    EXPECT_FALSE(loaded);
}

// The provider is declared but MAPI32.DLL cannot be loaded (WINEDLLOVERRIDES=mapi32=d).
TEST(NoLibrary, SendGivesOne) {
    // The provider is declared, but the library cannot be loaded, so the send must give
    // kMailNoTransport and leave nothing loaded.
    ASSERT_EQ(providerValue(), std::optional<std::wstring>(L"1"));
    drovan::SimpleMapiTransport transport;
    EXPECT_EQ(transport.send(messageTo({"a@x.example"}), 0), drovan::kMailNoTransport);
    EXPECT_FALSE(mapiLoaded());
}

// The provider is declared and MAPI32.DLL is a stand-in without MAPISendMail.
TEST(NoEntry, SendGivesOne) {
    ASSERT_EQ(providerValue(), std::optional<std::wstring>(L"1"));
    drovan::SimpleMapiTransport transport;
    EXPECT_EQ(transport.send(messageTo({"a@x.example"}), 0), drovan::kMailNoTransport);
    // The test never loads MAPI32.DLL itself, so a loaded module here was loaded by the transport.
    const HMODULE module = GetModuleHandleW(L"MAPI32.DLL");
    ASSERT_NE(module, nullptr) << "the transport did not load the library";
    EXPECT_NE(GetProcAddress(module, "StandInLastCall"), nullptr) << "not the stand-in";
    EXPECT_EQ(GetProcAddress(module, "MAPISendMail"), nullptr);
}

} // namespace
