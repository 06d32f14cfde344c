/*
 * Checks that a RecoveryCopy survives a write and a read through recoveryCopyBytes and
 * readRecoveryCopy with every field intact: header, charge rows, current row, status text, working
 * file and last-change time. It also checks that damaged or foreign input gives no copy and a
 * specific RecoveryReadError. A sample copy with awkward bytes and a 20,000-row copy feed the
 * round-trip, streaming and full-disk tests, where writeRecoveryCopy writes to a ByteSink. Input
 * cut at every length, single flipped bytes, a trailing byte, other files, a raised version byte
 * and an inflated row count must each be refused.
 */
#include "ChargeFileTestSupport.h"

#include "chargefile/RecoveryCopy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drovan;
using namespace drovan::testing;

namespace {

RecoveryCopy sampleCopy() {
    RecoveryCopy copy;
    copy.header = headerOf(DistrictKind::Municipality, "27", "Bellmere", "2011");
    // Every byte a Windows-1252 text can hold, commas and line ends included: the copy keeps
    // bytes, not lines.
    copy.charges.append(chargeOf("723", "12345.678", "SMITH JOHN", "120.5", "BLUE BIN GARBAGE",
                                 "BLUE BIN", "Garbage"));
    // An empty folio, a name holding 0xC9, 0x80, CR LF, a comma and quotes, and a tiny negative
    // amount: empty fields must read back empty, and the line-end and separator bytes must read
    // back as data.
    copy.charges.append(chargeOf("701", "", "CAF\xC9 \x80\r\n,\"X\"", "-0.0001", "", "", ""));
    // Pushes field lengths to 20 and 50 bytes, the 50-byte name made entirely of 0xFF, with a
    // large amount.
    copy.charges.append(chargeOf("759", std::string(20, '9'), std::string(50, '\xFF'),
                                 "99999999.99", std::string(50, 'E'), std::string(50, 'N'),
                                 "Other"));
    // Row 1 is current, so expectSameCopy compares a current row that is not the first.
    copy.charges.setCurrentRow(1);
    // The status text and path carry UTF-8 (ä as two bytes), unlike the Windows-1252 charge texts.
    copy.statusText = "Working on: /home/ann/Pl\xC3\xA4tze/charges.txt";
    copy.workingFile = FilePath::fromUtf8("/home/ann/Pl\xC3\xA4tze/charges.txt");
    // About 1.3e12, far past 2^32, so the stored time must keep more than 32 bits.
    copy.lastChangedMs = 1'307'000'000'123;
    return copy;
}

std::vector<ChargeRecord> rowsOf(const ChargeTable &table) {
    std::vector<ChargeRecord> rows;
    for (std::size_t row = 0; row < table.rowCount(); ++row)
        rows.push_back(table.row(row));
    return rows;
}

// Charges are compared through rowsOf and currentRow rather than as whole tables.
void expectSameCopy(const RecoveryCopy &read, const RecoveryCopy &written) {
    EXPECT_EQ(read.header, written.header);
    EXPECT_EQ(rowsOf(read.charges), rowsOf(written.charges));
    EXPECT_EQ(read.charges.currentRow(), written.charges.currentRow());
    EXPECT_EQ(read.statusText, written.statusText);
    EXPECT_EQ(read.workingFile, written.workingFile);
    EXPECT_EQ(read.lastChangedMs, written.lastChangedMs);
}

TEST(RecoveryCopyTest, ReadsBackWhatWasWritten) {
    RecoveryCopy withFile = sampleCopy();
    RecoveryCopy newFile;
    newFile.header = headerOf(DistrictKind::RegionalDistrict, "07", "Central", "CCYY");
    newFile.statusText = "New charge file";
    // A negative time must read back as -5, so the stored field keeps its sign.
    newFile.lastChangedMs = -5;
    RecoveryCopy emptyPath = sampleCopy();
    // Assigns a default FilePath; the case name requires it to read back equal to what was
    // written, separate from newFile, which never sets one.
    emptyPath.workingFile = FilePath();
    const struct {
        const char *name;
        const RecoveryCopy *copy;
    } cases[] = {{"rows and a working file", &withFile},
                 {"no rows and no working file", &newFile},
                 {"an empty working file is still one", &emptyPath}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RecoveryRead read = readRecoveryCopy(recoveryCopyBytes(*c.copy));
        ASSERT_EQ(read.error, RecoveryReadError::None);
        ASSERT_TRUE(read.copy.has_value());
        expectSameCopy(*read.copy, *c.copy);
    }
}

// Larger than the writer's buffer, so the bytes reach the sink in several pieces.
RecoveryCopy manyRows(std::size_t count) {
    RecoveryCopy copy = sampleCopy();
    for (std::size_t i = 0; i < count; ++i)
        copy.charges.append(chargeOf("723", std::to_string(10000 + i) + ".000",
                                     "OWNER " + std::to_string(i), std::to_string(i) + ".25",
                                     "WATER", "", "Water"));
    return copy;
}

TEST(RecoveryCopyTest, AManyRowCopyStreamsAndReadsBack) {
    const RecoveryCopy copy = manyRows(20000);
    const std::string bytes = recoveryCopyBytes(copy);
    // The lower bound, 786,432 bytes, keeps the copy big enough to reach the sink in several
    // pieces.
    EXPECT_GT(bytes.size(), 3 * 256 * 1024u);
    const RecoveryRead read = readRecoveryCopy(bytes);
    ASSERT_EQ(read.error, RecoveryReadError::None);
    expectSameCopy(*read.copy, copy);
}

// Takes bytes up to a limit, then refuses, as a full disk does.
class FullDiskSink final : public ByteSink {
public:
    explicit FullDiskSink(std::size_t room) : room_(room) {}
    // A write that does not fit whole is refused and takes nothing, so room_ cannot wrap below
    // zero; writes counts only accepted calls.
    bool write(std::string_view bytes) override {
        if (bytes.size() > room_)
            return false;
        room_ -= bytes.size();
        ++writes;
        return true;
    }
    int writes = 0;

private:
    std::size_t room_;
};

TEST(RecoveryCopyTest, ARefusedWriteIsReported) {
    const RecoveryCopy copy = manyRows(20000);
    const std::size_t size = recoveryCopyBytes(copy).size();
    // Room for nothing, for part of the copy and for all but its last byte: each must fail,
    // whether the refusal comes at the first piece, a middle one or the last.
    for (const std::size_t room : {std::size_t{0}, std::size_t{300'000}, size - 1}) {
        SCOPED_TRACE(room);
        FullDiskSink sink(room);
        EXPECT_FALSE(writeRecoveryCopy(sink, copy));
    }
    // Exactly the copy's size must be enough, so the writer sends no bytes beyond those
    // recoveryCopyBytes returns.
    FullDiskSink roomy(size);
    EXPECT_TRUE(writeRecoveryCopy(roomy, copy));
    // Large pieces, not a write per row.
    EXPECT_LT(roomy.writes, 20);
}

TEST(RecoveryCopyTest, ACopyCutShortAnywhereIsRefused) {
    const std::string bytes = recoveryCopyBytes(sampleCopy());
    // Every prefix from 0 to one byte short: the empty one is NotACopy, any other, even part of
    // the magic line, Truncated.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        const RecoveryRead read = readRecoveryCopy(std::string_view(bytes).substr(0, size));
        EXPECT_FALSE(read.copy.has_value());
        EXPECT_EQ(read.error,
                  size == 0 ? RecoveryReadError::NotACopy : RecoveryReadError::Truncated);
    }
}

TEST(RecoveryCopyTest, AnyChangedByteIsRefused) {
    const std::string bytes = recoveryCopyBytes(sampleCopy());
    // Past the magic line and the version, which have their own verdicts below.
    for (std::size_t at = 20; at < bytes.size(); ++at) {
        // Flips the lowest bit, the highest bit and all eight bits of each byte in turn.
        for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) ^ flip);
            const RecoveryRead read = readRecoveryCopy(damaged);
            EXPECT_FALSE(read.copy.has_value()) << "byte " << at << " flipped by " << int(flip);
            EXPECT_NE(read.error, RecoveryReadError::None);
        }
    }
}

TEST(RecoveryCopyTest, BytesLeftAfterTheChecksumAreRefused) {
    // One byte past the checksum makes the copy Damaged rather than being ignored.
    const RecoveryRead read = readRecoveryCopy(recoveryCopyBytes(sampleCopy()) + "x");
    EXPECT_EQ(read.error, RecoveryReadError::Damaged);
}

TEST(RecoveryCopyTest, OtherFilesAndLaterVersionsAreToldApart) {
    std::string later = recoveryCopyBytes(sampleCopy());
    // Byte 16 is the version; one more than kRecoveryCopyVersion must read as LaterVersion, not as
    // damage.
    later[16] = static_cast<char>(kRecoveryCopyVersion + 1);
    const struct {
        const char *name;
        std::string bytes;
        RecoveryReadError error;
    } cases[] = {
        {"a charge file", fixture("regional_two_charges.txt"), RecoveryReadError::NotACopy},
        {"garbage", std::string(64, '\0'), RecoveryReadError::NotACopy},
        {"magic line only, cut", "DROVAN RECOV", RecoveryReadError::Truncated},
        {"a later version", later, RecoveryReadError::LaterVersion},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RecoveryRead read = readRecoveryCopy(c.bytes);
        EXPECT_EQ(read.error, c.error);
        EXPECT_FALSE(read.copy.has_value());
    }
}

TEST(RecoveryCopyTest, AClaimOfMoreRowsThanBytesIsRefusedBeforeReservingThem) {
    RecoveryCopy copy;
    std::string bytes = recoveryCopyBytes(copy);
    // The row count sits 16 bytes before the checksum: claim 2^60 rows.
    const std::size_t countAt = bytes.size() - 8 - 16;
    bytes[countAt + 7] = 0x10;
    const RecoveryRead read = readRecoveryCopy(bytes);
    // The reader must weigh the claimed count against the bytes left and answer Truncated instead
    // of reserving 2^60 rows.
    EXPECT_EQ(read.error, RecoveryReadError::Truncated);
}

} // namespace
