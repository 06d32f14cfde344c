/*
 * Tests the message text that sendmailText builds for a sendmail-style interface. Line ends are
 * LF, and line breaks and NUL in header values become blanks. Non-ASCII subjects are written as
 * UTF-8 encoded words, and body bytes are converted from Windows-1252 to UTF-8. Overlong lines
 * switch the body to quoted-printable, and files become base64 parts of a multipart message. The
 * helpers at the top form a small reader (base64 decoding, unfolding, splitting fields, body and
 * lines), so most tests check what a recipient would read rather than the exact bytes.
 */
#include "submission/MailText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace drovan;

namespace {

// Keeps a bit accumulator: each alphabet character adds 6 bits, and once 8 or more are held the
// top 8 become one byte. Four characters give 24 bits and three bytes. Two characters give 12
// bits, one byte, with 4 bits left over and dropped. Padding "=" and line breaks are not in the
// alphabet and are skipped, so padding needs no special case.
std::string decodeBase64(std::string_view text) {
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        const std::size_t index = alphabet.find(c);
        if (index == std::string_view::npos)
            continue;
        value = value << 6 | static_cast<unsigned>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(value >> bits & 0xFF);
        }
    }
    return out;
}

// A header field's value as a reader gets it: unfolded, encoded words decoded (blanks between
// two encoded words dropped).
std::string readHeaderValue(const std::string &field) {
    std::string unfolded;
    for (const char c : field) {
        if (c != '\n')
            unfolded += c;
    }
    std::string value = unfolded.substr(unfolded.find(": ") + 2);
    std::string out;
    std::size_t at = 0;
    bool lastWasWord = false;
    while (at < value.size()) {
        const std::size_t start = value.find("=?UTF-8?B?", at);
        if (start == std::string::npos) {
            out += value.substr(at);
            break;
        }
        const std::string between = value.substr(at, start - at);
        // Text between two encoded words is dropped when it is only blanks or empty, since
        // find_first_not_of on an empty string gives npos. Text before the first encoded word is
        // always kept.
        if (!(lastWasWord && between.find_first_not_of(' ') == std::string::npos))
            out += between;
        // Adding 10 skips the "=?UTF-8?B?" prefix; reading resumes after "?=".
        const std::size_t end = value.find("?=", start + 10);
        out += decodeBase64(value.substr(start + 10, end - start - 10));
        at = end + 2;
        lastWasWord = true;
    }
    return out;
}

// Splits on LF. A final piece without LF still becomes a line, a final LF adds no empty line, and
// two LFs in a row give an empty line.
std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end - begin));
        begin = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The headers of a message text as whole fields (continuation lines joined with their LF).
std::vector<std::string> headerFields(const std::string &text) {
    std::vector<std::string> fields;
    for (const std::string &line : linesOf(text.substr(0, text.find("\n\n")))) {
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t'))
            fields.back() += "\n" + line;
        else
            fields.push_back(line);
    }
    return fields;
}

std::string bodyOf(const std::string &text) {
    return text.substr(text.find("\n\n") + 2);
}

// Matches the name followed by ":" at the start of a field. It returns an empty string when the
// field is missing, which the Cc check relies on.
std::string fieldNamed(const std::string &text, std::string_view name) {
    for (const std::string &field : headerFields(text)) {
        if (field.substr(0, name.size() + 1) == std::string(name) + ":")
            return field;
    }
    return {};
}

// A message with only ASCII text and one recipient; every test starts from it and changes one
// thing.
MailMessage plainMessage() {
    MailMessage m;
    m.recipients = {"drovan.submissions@korvath.example"};
    m.subject = "Please Collect the following Utility Charges for Regional District Code: 07 "
                "CENTRAL OKANAGAN (2011) 15/06/2011";
    m.body = {"=====\r\n", "heading\r\n", "723,1,SMITH,1.00,WATER\r\n"};
    return m;
}

TEST(MailTextTest, DateHeaderText) {
    // The weekday comes from the date, and the day is not zero-padded (see 1 Jan). The offset is
    // in minutes: -420 gives -0700 and 330 gives +0530.
    EXPECT_EQ(mailDateText({2026, 12, 12, 12, 40, 44, 0}), "Sat, 12 Dec 2026 12:40:44 +0000");
    EXPECT_EQ(mailDateText({2011, 6, 15, 9, 5, 3, -420}), "Wed, 15 Jun 2011 09:05:03 -0700");
    EXPECT_EQ(mailDateText({2000, 2, 29, 23, 59, 59, 330}), "Tue, 29 Feb 2000 23:59:59 +0530");
    EXPECT_EQ(mailDateText({2024, 1, 1, 0, 0, 0, 60}), "Mon, 1 Jan 2024 00:00:00 +0100");
}

TEST(MailTextTest, NoteTextEndsEveryItemWithCrLf) {
    EXPECT_EQ(mailNoteText({"a", "b"}), "a\r\nb\r\n");
    // Each item gets CRLF after it, so an empty list gives empty text.
    EXPECT_EQ(mailNoteText({}), "");
}

TEST(MailTextTest, HeaderSafeBlanksLineBreaksAndNul) {
    // Each CR, LF and NUL becomes one blank, so CRLF becomes two. The length 10 keeps the embedded
    // NUL in the string, and a tab is kept.
    EXPECT_EQ(headerSafe(std::string("a\rb\nc\0d\r\ne", 10)), "a b c d  e");
    EXPECT_EQ(headerSafe("plain\ttext"), "plain\ttext");
}

// Each body item keeps its own line break as LF and then gets one more line end, so "=====\r\n"
// becomes "=====\n\n". An ASCII subject is written as is, and every line stays within 78
// characters.
TEST(MailTextTest, PlainMessageHeadersAndBody) {
    const std::string text = sendmailText(plainMessage(), "Wed, 15 Jun 2011 09:05:03 -0700");
    EXPECT_EQ(text.find('\r'), std::string::npos) << "the sendmail interface takes LF line ends";
    EXPECT_EQ(fieldNamed(text, "To"), "To: drovan.submissions@korvath.example");
    EXPECT_EQ(fieldNamed(text, "Cc"), "");
    EXPECT_EQ(readHeaderValue(fieldNamed(text, "Subject")), plainMessage().subject);
    EXPECT_EQ(fieldNamed(text, "Subject").find("=?"), std::string::npos);
    EXPECT_EQ(fieldNamed(text, "Date"), "Date: Wed, 15 Jun 2011 09:05:03 -0700");
    EXPECT_EQ(fieldNamed(text, "MIME-Version"), "MIME-Version: 1.0");
    EXPECT_EQ(fieldNamed(text, "Content-Type"), "Content-Type: text/plain; charset=UTF-8");
    EXPECT_EQ(fieldNamed(text, "Content-Transfer-Encoding"), "Content-Transfer-Encoding: 8bit");
    EXPECT_EQ(bodyOf(text), "=====\n\nheading\n\n723,1,SMITH,1.00,WATER\n\n");
    for (const std::string &line : linesOf(text))
        EXPECT_LE(line.size(), 78u) << line;
}

// The first recipient is To; the rest go in one Cc field, joined with ", ".
TEST(MailTextTest, LaterRecipientsAreCopies) {
    MailMessage m = plainMessage();
    m.recipients = {"a@example.org", "b@example.org", "c@example.org"};
    const std::string text = sendmailText(m, "D");
    EXPECT_EQ(fieldNamed(text, "To"), "To: a@example.org");
    EXPECT_EQ(fieldNamed(text, "Cc"), "Cc: b@example.org, c@example.org");
}

// Line breaks in the subject, a recipient and the date turn into blanks, so the injected text
// stays inside the value and no new field starts. A NUL in the body does not reach the text.
TEST(MailTextTest, LineBreaksInHeaderValuesCannotAddHeaders) {
    MailMessage m = plainMessage();
    m.subject = "Code: 07 EVIL\r\nBcc: victim@example.org\nX-Injected: yes\r";
    m.recipients = {"a@example.org\r\nBcc: other@example.org"};
    m.body = {std::string("body\0", 5)};
    const std::string text = sendmailText(m, "D\nX-Date-Injected: 1");
    for (const std::string &field : headerFields(text)) {
        EXPECT_NE(field.substr(0, 4), "Bcc:") << field;
        EXPECT_NE(field.substr(0, 2), "X-") << field;
    }
    // "\r\n" gives two blanks, and a lone "\n" or "\r" gives one each.
    EXPECT_EQ(readHeaderValue(fieldNamed(text, "Subject")),
              "Code: 07 EVIL  Bcc: victim@example.org X-Injected: yes ");
    EXPECT_EQ(fieldNamed(text, "To"), "To: a@example.org  Bcc: other@example.org");
    EXPECT_EQ(fieldNamed(text, "Date"), "Date: D X-Date-Injected: 1");
    EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST(MailTextTest, ANonAsciiSubjectIsEncodedAsUtf8Words) {
    MailMessage m = plainMessage();
    // Windows-1252: e acute, the euro sign, a right single quote.
    m.subject = "Please Collect the following Utility Charges for Municipality Code: 201 "
                "CHAMBRE\xC9 D\x92OR \x80 (2011) 15/06/2011";
    const std::string text = sendmailText(m, "D");
    const std::string field = fieldNamed(text, "Subject");
    EXPECT_EQ(field.substr(0, 19), "Subject: =?UTF-8?B?");
    // Every line of the encoded field stays within 76 characters and holds only ASCII bytes.
    for (const std::string &line : linesOf(field)) {
        EXPECT_LE(line.size(), 76u) << line;
        for (const char c : line)
            EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << line;
    }
    EXPECT_EQ(readHeaderValue(field),
              "Please Collect the following Utility Charges for Municipality Code: 201 "
              "CHAMBRE\xC3\x89 D\xE2\x80\x99OR \xE2\x82\xAC (2011) 15/06/2011");
}

// 60 characters of 2 bytes each make 120 bytes. Each line holds one encoded word, and each must
// decode to whole characters: an even byte count starting with the lead byte 0xC3.
TEST(MailTextTest, EncodedWordsNeverSplitACharacter) {
    // 60 e acutes: two bytes each in UTF-8, so an odd cut would fall inside one.
    const std::string value(60, '\xE9');
    const std::string field = unstructuredHeader("Subject", value);
    std::string expected;
    for (int i = 0; i < 60; ++i)
        expected += "\xC3\xA9";
    EXPECT_EQ(readHeaderValue(field), expected);
    for (const std::string &line : linesOf(field)) {
        const std::size_t start = line.find("?B?") + 3;
        const std::string decoded = decodeBase64(line.substr(start, line.find("?=") - start));
        EXPECT_EQ(decoded.size() % 2, 0u) << line;
        EXPECT_EQ(decoded.substr(0, 1), "\xC3");
    }
}

TEST(MailTextTest, TextThatLooksEncodedIsEncoded) {
    // An ASCII value shaped like an encoded word is itself encoded, so a reader shows it as
    // written instead of decoding it.
    const std::string field = unstructuredHeader("Subject", "=?UTF-8?B?SGk=?=");
    EXPECT_EQ(readHeaderValue(field), "=?UTF-8?B?SGk=?=");
}

TEST(MailTextTest, FoldingKeepsEveryBlank) {
    // Leading, repeated and trailing blanks test that folding only inserts an LF before a blank
    // already in the value. Unfolding then restores the value exactly, and no line is left holding
    // only blanks.
    const std::string value = "  lead  " + std::string(40, 'a') + "   " + std::string(50, 'b') +
                              " c  d " + std::string(70, 'e') + "  ";
    const std::string field = unstructuredHeader("Subject", value);
    EXPECT_GT(linesOf(field).size(), 1u);
    for (const std::string &line : linesOf(field)) {
        EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << "a blank-only line";
        EXPECT_LE(line.size(), 78u) << line;
    }
    EXPECT_EQ(readHeaderValue(field), value);
}

TEST(MailTextTest, BodyIsConvertedToUtf8WithLfLineEnds) {
    MailMessage m = plainMessage();
    // A lone "\r" and a lone "\n" each become LF, and an item with no break of its own still gets
    // one line end. 0xC9 and 0x80 are read as Windows-1252.
    m.body = {"CAF\xC9\r\n", "two\rlines\nhere", "\x80"};
    const std::string text = sendmailText(m, "D");
    EXPECT_EQ(bodyOf(text), "CAF\xC3\x89\n\ntwo\nlines\nhere\n\xE2\x82\xAC\n");
}

TEST(MailTextTest, ALineTooLongForSmtpIsSentQuotedPrintable) {
    MailMessage m = plainMessage();
    // 1200 characters is more than an SMTP line may hold. The "=" must itself be escaped, 0xE9
    // becomes UTF-8, and the trailing blank must survive.
    const std::string longLine = std::string(1200, 'x') + "=\xE9 ";
    m.body = {"short", longLine};
    const std::string text = sendmailText(m, "D");
    EXPECT_EQ(fieldNamed(text, "Content-Transfer-Encoding"),
              "Content-Transfer-Encoding: quoted-printable");
    std::string decoded;
    const std::string body = bodyOf(text);
    for (const std::string &line : linesOf(body)) {
        EXPECT_LE(line.size(), 76u) << line;
        std::string part = line;
        // In quoted-printable, a trailing "=" is a soft break that joins the next line. "="
        // followed by two hex digits stands for one byte.
        const bool soft = !part.empty() && part.back() == '=';
        if (soft)
            part.pop_back();
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (part[i] == '=') {
                decoded += static_cast<char>(std::stoi(part.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += part[i];
            }
        }
        if (!soft)
            decoded += "\n";
    }
    EXPECT_EQ(decoded, "short\n" + std::string(1200, 'x') + "=\xC3\xA9 \n");
}

// The boundary is quoted: 40 characters of prefix plus the opening quote are skipped, and size -
// 42 also drops the closing quote. The text part comes first, each file follows as a base64 part,
// and the last body line closes the boundary.
TEST(MailTextTest, FilesFollowTheTextAsBase64Parts) {
    MailMessage m = plainMessage();
    m.body = {"see the file"};
    const std::vector<MailAttachmentFile> files = {{"charges.txt", "a,b\r\n\x01\xFF"},
                                                   {"odd\"name\\.txt", ""}};
    const std::string text = sendmailText(m, "D", files);
    const std::string type = fieldNamed(text, "Content-Type");
    ASSERT_EQ(type.substr(0, 40), "Content-Type: multipart/mixed; boundary=");
    const std::string boundary = type.substr(41, type.size() - 42);
    const std::string body = bodyOf(text);
    const std::vector<std::string> lines = linesOf(body);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "--" + boundary);
    EXPECT_EQ(lines.back(), "--" + boundary + "--");
    EXPECT_NE(body.find("Content-Type: text/plain; charset=UTF-8\n"
                        "Content-Transfer-Encoding: 8bit\n\nsee the file\n\n--" +
                        boundary + "\n"),
              std::string::npos);
    const std::string first = "Content-Disposition: attachment; filename=\"charges.txt\"\n\n";
    const std::size_t at = body.find(first);
    ASSERT_NE(at, std::string::npos);
    const std::size_t start = at + first.size();
    // The file's base64 runs until the next boundary line, and it must decode to the exact bytes,
    // including CRLF and high bytes.
    EXPECT_EQ(decodeBase64(body.substr(start, body.find("\n--", start) - start)), files[0].bytes);
    // The quote and backslash in a file name become underscores.
    EXPECT_NE(body.find("filename=\"odd_name_.txt\""), std::string::npos);
}

TEST(MailTextTest, AttachmentFileNameIsWhatFollowsTheLastSeparator) {
    // The name is what follows the last backslash, slash or drive colon, or the whole path when
    // there is none.
    EXPECT_EQ(attachmentFileName("C:\\Users\\me\\charges.txt"), "charges.txt");
    EXPECT_EQ(attachmentFileName("C:charges.txt"), "charges.txt");
    EXPECT_EQ(attachmentFileName("/home/me/charges.txt"), "charges.txt");
    EXPECT_EQ(attachmentFileName("charges.txt"), "charges.txt");
}

} // namespace
