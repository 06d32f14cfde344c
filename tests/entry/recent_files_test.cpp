/*
 * Checks the recent-files list at two levels. withRecentFile and withoutRecentFile work on a plain
 * vector of paths. rememberRecentFile, forgetRecentFile, clearRecentFiles and readRecentFiles keep
 * that list in a settings store under keys File1 to File8 of kRecentSection. encodeRecentPath and
 * decodeRecentPath turn each path into printable ASCII for storage and back again. A PathCase
 * argument decides whether spellings that differ only in ASCII letter case count as one file.
 */
#include "entry/RecentFiles.h"

#include "ScriptedSettingsStore.h"
#include "entry/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drovan;

namespace {

using Files = std::vector<std::string>;

// Builds paths /charges/N.txt for N from first to last inclusive, so numbered(1, 8) gives eight
// paths.
Files numbered(int first, int last) {
    Files files;
    for (int i = first; i <= last; ++i)
        files.push_back("/charges/" + std::to_string(i) + ".txt");
    return files;
}

} // namespace

TEST(RecentFilesTest, TheNewestComesFirstOnceAndAtMostEightAreKept) {
    struct Case {
        const char *name;
        Files before;
        std::string added;
        Files expected;
    };
    // The added path always ends up first and appears once, and by default case counts. At most
    // eight are kept, so a ninth drops the last one, but moving up a path already in a full list
    // drops nothing.
    const Case cases[] = {
        {"into an empty list", {}, "/a.txt", {"/a.txt"}},
        {"before the others", {"/a.txt", "/b.txt"}, "/c.txt", {"/c.txt", "/a.txt", "/b.txt"}},
        {"already first", {"/a.txt", "/b.txt"}, "/a.txt", {"/a.txt", "/b.txt"}},
        {"moved up from further down",
         {"/a.txt", "/b.txt", "/c.txt"},
         "/c.txt",
         {"/c.txt", "/a.txt", "/b.txt"}},
        {"a ninth drops the oldest", numbered(1, 8), "/charges/9.txt",
         Files{"/charges/9.txt", "/charges/1.txt", "/charges/2.txt", "/charges/3.txt",
               "/charges/4.txt", "/charges/5.txt", "/charges/6.txt", "/charges/7.txt"}},
        {"the last of eight moved up keeps all eight", numbered(1, 8), "/charges/8.txt",
         Files{"/charges/8.txt", "/charges/1.txt", "/charges/2.txt", "/charges/3.txt",
               "/charges/4.txt", "/charges/5.txt", "/charges/6.txt", "/charges/7.txt"}},
        {"names differing in case are different files", {"/A.txt"}, "/a.txt", {"/a.txt", "/A.txt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withRecentFile(c.before, c.added), c.expected);
    }
}

// Forgetting a path the list lacks returns the list unchanged.
TEST(RecentFilesTest, ForgettingRemovesOnlyThatFile) {
    EXPECT_EQ(withoutRecentFile({"/a.txt", "/b.txt", "/c.txt"}, "/b.txt"),
              (Files{"/a.txt", "/c.txt"}));
    EXPECT_EQ(withoutRecentFile({"/a.txt"}, "/z.txt"), Files{"/a.txt"});
}

TEST(RecentFilesTest, PathsSurviveTheStoreWhateverTheirBytes) {
    // The paths cover spaces, backslashes, non-ASCII bytes, literal percent signs and control
    // characters, all of which must come back exactly.
    const std::string paths[] = {
        "/home/ann/charges 2011.txt",
        "C:\\Users\\Ann\\Documents\\charges.txt",
        "/home/zo\xC3\xAB/\xE6\x97\xA5\xE6\x9C\xAC.txt", // UTF-8 beyond Windows-1252
        "/tmp/100%/%41%zz%",                             // its own percent signs
        "/tmp/tab\there\x7F",
        "/tmp/\x81\x8D\x8F\x90\x9D", // bytes Windows-1252 has no character for
    };
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        const std::string stored = encodeRecentPath(path);
        // Every stored byte must be printable ASCII, 0x20 to 0x7E.
        for (const char c : stored) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << int(byte);
        }
        EXPECT_EQ(decodeRecentPath(stored), path);
        MemorySettingsStore store;
        ASSERT_TRUE(rememberRecentFile(store, path));
        EXPECT_EQ(readRecentFiles(store), Files{path});
    }
    // A space is printable and stays as it is. A percent sign becomes %25, and each byte of the
    // two-byte character becomes %C3 and %AB, in upper-case hex.
    EXPECT_EQ(encodeRecentPath("/a b/c.txt"), "/a b/c.txt");
    EXPECT_EQ(encodeRecentPath("%\xC3\xAB"), "%25%C3%AB");
}

TEST(RecentFilesTest, AHandEditedValueReadsAsWellAsItCan) {
    struct Case {
        const char *stored;
        std::string path;
    };
    // Decoding is lenient: a percent sign without two hex digits after it is kept as text, and
    // lower-case hex such as %c3 still decodes.
    const Case cases[] = {
        {"100%", "100%"}, {"%4", "%4"},           {"%zz.txt", "%zz.txt"},
        {"%41%42", "AB"}, {"%c3%ab", "\xC3\xAB"}, {"plain", "plain"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(decodeRecentPath(c.stored), c.path);
    }
}

TEST(RecentFilesTest, TheListIsKeptInItsOwnSectionNewestFirst) {
    MemorySettingsStore store;
    // Ten paths are remembered in turn, so the two oldest fall off and File1 holds the newest.
    for (const std::string &path : numbered(1, 10))
        ASSERT_TRUE(rememberRecentFile(store, path));
    EXPECT_EQ(readRecentFiles(store),
              (Files{"/charges/10.txt", "/charges/9.txt", "/charges/8.txt", "/charges/7.txt",
                     "/charges/6.txt", "/charges/5.txt", "/charges/4.txt", "/charges/3.txt"}));
    EXPECT_EQ(store.read(kRecentSection, "File1", ""), "/charges/10.txt");
    EXPECT_EQ(store.read(kRecentSection, "File8", ""), "/charges/3.txt");
    EXPECT_EQ(store.read(kRecentSection, "File9", "absent"), "absent");
    // File1 is absent from kSettingsSection, so the list lives only in its own section.
    EXPECT_EQ(store.read(kSettingsSection, "File1", "absent"), "absent");

    ASSERT_TRUE(forgetRecentFile(store, "/charges/7.txt"));
    EXPECT_EQ(readRecentFiles(store).size(), 7u);
    EXPECT_EQ(readRecentFiles(store)[3], "/charges/6.txt");
    // After a forget, the list is rewritten one slot shorter, and File8 is left holding an empty
    // value rather than going missing.
    EXPECT_EQ(store.read(kRecentSection, "File8", "absent"), "");

    ASSERT_TRUE(clearRecentFiles(store));
    EXPECT_EQ(readRecentFiles(store), Files{});
}

TEST(RecentFilesTest, GapsAndRepeatsInTheStoreAreSkipped) {
    MemorySettingsStore store;
    ASSERT_TRUE(store.write(kRecentSection, "File1", "/a.txt"));
    ASSERT_TRUE(store.write(kRecentSection, "File3", "/b.txt"));
    ASSERT_TRUE(store.write(kRecentSection, "File4", "/a.txt"));
    ASSERT_TRUE(store.write(kRecentSection, "File8", "/c.txt"));
    // Reading skips empty slots and any later repeat of a path, so each path keeps its first
    // position.
    EXPECT_EQ(readRecentFiles(store), (Files{"/a.txt", "/b.txt", "/c.txt"}));
    ASSERT_TRUE(rememberRecentFile(store, "/b.txt"));
    EXPECT_EQ(readRecentFiles(store), (Files{"/b.txt", "/a.txt", "/c.txt"}));
    // Remembering rewrites the compacted list from File1, so File3 now holds /c.txt and File4 is
    // emptied.
    EXPECT_EQ(store.read(kRecentSection, "File3", ""), "/c.txt");
    EXPECT_EQ(store.read(kRecentSection, "File4", "absent"), "");
}

TEST(RecentFilesTest, AListThatWouldReadTheSameIsNotWrittenAgain) {
    test::ScriptedSettingsStore store;
    ASSERT_TRUE(rememberRecentFile(store, "/a.txt"));
    ASSERT_TRUE(rememberRecentFile(store, "/b.txt"));
    const std::size_t writes = store.writes.size();
    // The newest again, and a file the list does not hold: nothing to store.
    ASSERT_TRUE(rememberRecentFile(store, "/b.txt"));
    ASSERT_TRUE(forgetRecentFile(store, "/z.txt"));
    // Remembering the path already first, or forgetting one the list lacks, leaves the list
    // reading the same, so neither adds a write.
    EXPECT_EQ(store.writes.size(), writes);
    // An older one moves to the front: the list is written.
    ASSERT_TRUE(rememberRecentFile(store, "/a.txt"));
    EXPECT_GT(store.writes.size(), writes);
    EXPECT_EQ(readRecentFiles(store), (Files{"/a.txt", "/b.txt"}));
}

// On Windows one file has many spellings: it stays one entry, under the spelling used last.
TEST(RecentFilesTest, WhereCaseDoesNotMatterOneFileIsOneEntry) {
    struct Case {
        const char *name;
        PathCase pathCase;
        Files before;
        std::string added;
        Files expected;
    };
    // Insensitive folds only ASCII letters, so the accented capital and small letters stay
    // different and the two paths remain two entries.
    const Case cases[] = {
        {"insensitive: moved up, newest spelling",
         PathCase::Insensitive,
         {"C:/Data/a.txt", "C:/Data/b.txt"},
         "c:/data/B.TXT",
         {"c:/data/B.TXT", "C:/Data/a.txt"}},
        {"insensitive: other names stay apart",
         PathCase::Insensitive,
         {"C:/Data/a.txt"},
         "C:/Data/a.txt.bak",
         {"C:/Data/a.txt.bak", "C:/Data/a.txt"}},
        {"insensitive: only ASCII letters fold",
         PathCase::Insensitive,
         {"C:/\xC3\x89t\xC3\xA9.txt"},
         "C:/\xC3\xA9t\xC3\xA9.txt",
         {"C:/\xC3\xA9t\xC3\xA9.txt", "C:/\xC3\x89t\xC3\xA9.txt"}},
        {"sensitive: two files",
         PathCase::Sensitive,
         {"/data/a.txt"},
         "/data/A.txt",
         {"/data/A.txt", "/data/a.txt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withRecentFile(c.before, c.added, c.pathCase), c.expected);
    }
    // Forgetting under Insensitive drops the entry whatever its spelling.
    EXPECT_EQ(withoutRecentFile({"C:/Data/a.txt", "C:/Data/b.txt"}, "c:/DATA/A.TXT",
                                PathCase::Insensitive),
              Files{"C:/Data/b.txt"});

    MemorySettingsStore store;
    ASSERT_TRUE(store.write(kRecentSection, "File1", "C:/Data/a.txt"));
    ASSERT_TRUE(store.write(kRecentSection, "File2", "c:/data/A.txt"));
    // With two spellings stored, an insensitive read keeps only the first, from File1. A sensitive
    // read keeps both, and an insensitive forget removes both.
    EXPECT_EQ(readRecentFiles(store, PathCase::Insensitive), Files{"C:/Data/a.txt"});
    EXPECT_EQ(readRecentFiles(store, PathCase::Sensitive).size(), 2u);
    ASSERT_TRUE(forgetRecentFile(store, "C:/DATA/A.TXT", PathCase::Insensitive));
    EXPECT_EQ(readRecentFiles(store, PathCase::Sensitive), Files{});
}
