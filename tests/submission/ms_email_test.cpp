/*
 * Tests TMSEmail, which holds recipients, subject, body and attachment paths in public fields. On
 * SendEMail it passes them as one MailMessage to the transport it was built with and keeps the
 * returned code in EMResult. The recording transport keeps each message and parent window and
 * returns the code the test sets, so each test can see what was sent.
 */
#include "RecordingMailTransport.h"
#include "submission/MSEmail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drovan;
using drovan::test::RecordingMailTransport;

namespace {

TEST(MSEmailTest, CreateStartsEmpty) {
    RecordingMailTransport transport;
    const auto email = TMSEmail::Create(transport);
    EXPECT_TRUE(email->Recipient.empty());
    EXPECT_EQ(email->Subject, "");
    EXPECT_TRUE(email->Body.empty());
    EXPECT_TRUE(email->Attachment.empty());
    EXPECT_EQ(email->EMResult, 0);
}

TEST(MSEmailTest, SendsWhatWasGatheredAndKeepsTheCode) {
    RecordingMailTransport transport;
    transport.result = 3;
    TMSEmail email(transport);
    email.Recipient = {"a@example.org", "b@example.org"};
    email.Subject = "S";
    email.Body = {"a", "b"};
    email.Attachment = {"C:\\x\\f.txt"};

    // The transport's code is returned as unsigned and also kept in EMResult.
    EXPECT_EQ(email.SendEMail(4242), 3u);
    EXPECT_EQ(email.EMResult, 3);
    ASSERT_EQ(transport.sent.size(), 1u);
    const MailMessage &m = transport.sent[0];
    EXPECT_EQ(m.recipients, (std::vector<std::string>{"a@example.org", "b@example.org"}));
    EXPECT_EQ(m.subject, "S");
    EXPECT_EQ(m.body, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m.attachments, std::vector<std::string>{"C:\\x\\f.txt"});
    // The parent window value reaches the transport unchanged.
    EXPECT_EQ(transport.parents, std::vector<std::uintptr_t>{4242});
}

// Clear empties the four gathered fields but leaves EMResult as the last send set it.
TEST(MSEmailTest, ClearEmptiesEverythingButTheLastCode) {
    RecordingMailTransport transport;
    transport.result = 2;
    TMSEmail email(transport);
    email.Recipient = {"a@example.org"};
    email.Subject = "S";
    email.Body = {"a"};
    email.Attachment = {"f"};
    (void)email.SendEMail(0);
    email.Clear();
    EXPECT_TRUE(email.Recipient.empty());
    EXPECT_EQ(email.Subject, "");
    EXPECT_TRUE(email.Body.empty());
    EXPECT_TRUE(email.Attachment.empty());
    EXPECT_EQ(email.EMResult, 2);
}

// Exactly kMaxRecipients is still sent. One more is refused with kMailTooManyRecipients, which is
// returned and kept, and nothing reaches the transport.
TEST(MSEmailTest, MoreRecipientsThanTheTableHoldsAreRefusedUnsent) {
    RecordingMailTransport transport;
    TMSEmail email(transport);
    email.Recipient.assign(TMSEmail::kMaxRecipients, "a@example.org");
    EXPECT_EQ(email.SendEMail(0), 0u);
    EXPECT_EQ(transport.sent.size(), 1u);

    email.Recipient.push_back("one@too.many");
    EXPECT_EQ(email.SendEMail(0), static_cast<std::uint32_t>(kMailTooManyRecipients));
    EXPECT_EQ(email.EMResult, kMailTooManyRecipients);
    EXPECT_EQ(transport.sent.size(), 1u);
}

// Create gives a separate sender each time; two senders over one transport each send their own
// message, in order.
TEST(MSEmailTest, EachSenderSendsItsOwnMessage) {
    RecordingMailTransport transport;
    for (const char *subject : {"first", "second"}) {
        const auto email = TMSEmail::Create(transport);
        email->Clear();
        email->Recipient.push_back("a@example.org");
        email->Subject = subject;
        (void)email->SendEMail(0);
    }
    ASSERT_EQ(transport.sent.size(), 2u);
    EXPECT_EQ(transport.sent[0].subject, "first");
    EXPECT_EQ(transport.sent[1].subject, "second");
}

} // namespace
