/*
 * Keeps the recent-files list in its own settings section. Each path is percent-encoded for
 * storage and read back with empty and repeated entries dropped. The list is changed through the
 * value-returning functions withRecentFile and withoutRecentFile, then written again whole.
 * rememberRecentFile and forgetRecentFile read, change and write in that order, and skip the write
 * when the list comes out unchanged. Path comparison follows the caller's PathCase throughout.
 */
#include "entry/RecentFiles.h"

#include "entry/SettingsStore.h"

#include <algorithm>
#include <array>

namespace drovan {
namespace {

// Index 0 gives "File1" and index 7 gives "File8".
std::string keyOf(std::size_t index) {
    return "File" + std::to_string(index + 1);
}

// -1 marks a character that is not a hex digit. Both letter cases are accepted, though encoding
// writes only upper case.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Bytes from space to tilde pass through. '%' is escaped so that decoding cannot mistake a plain
// percent sign for an escape.
bool storedAsIs(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F && byte != '%';
}

// Only A to Z are folded; every other byte, including those of UTF-8 sequences, compares as it is.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool samePath(std::string_view a, std::string_view b, PathCase pathCase) {
    if (pathCase == PathCase::Sensitive)
        return a == b;
    // Equal length is checked first because std::equal with three iterators would read past the
    // end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

std::string encodeRecentPath(std::string_view utf8) {
    static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (storedAsIs(byte)) {
            out += c;
        } else {
            // Each escaped byte becomes three characters: a tab (0x09) becomes %09, and the byte
            // 0xC3 becomes %C3.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string decodeRecentPath(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // At least two characters must follow the '%'. With size 5 and i at 2, 5 - 2 = 3 passes;
        // at i 3 only one character follows, so the '%' is copied.
        if (stored[i] == '%' && stored.size() - i > 2) {
            const int high = hexValue(stored[i + 1]);
            const int low = hexValue(stored[i + 2]);
            // With a non-hex digit the '%' is copied, and the following characters are handled on
            // their own turns.
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += stored[i];
    }
    return out;
}

std::vector<std::string> readRecentFiles(const SettingsStore &store, PathCase pathCase) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i)
        keys.push_back(keyOf(i));
    std::vector<std::string> files;
    // Duplicates are compared after decoding, and the earlier, newer key wins, so "File1" keeps
    // its spelling over a later repeat.
    for (const std::string &stored : store.readAll(kRecentSection, keys, "")) {
        if (stored.empty())
            continue;
        std::string path = decodeRecentPath(stored);
        if (std::none_of(files.begin(), files.end(),
                         [&](const std::string &file) { return samePath(file, path, pathCase); }))
            files.push_back(std::move(path));
    }
    return files;
}

bool writeRecentFiles(SettingsStore &store, const std::vector<std::string> &files) {
    std::vector<std::string> keys;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
        keys.push_back(keyOf(i));
        // Keys past the list's end get empty values, so entries stored under them before are
        // cleared. Entries past kMaxRecentFiles are dropped.
        values.push_back(i < files.size() ? encodeRecentPath(files[i]) : std::string());
    }
    // The pairs are views into keys and values, so both vectors must stay alive until writeAll
    // returns.
    std::vector<SettingsStore::KeyValue> pairs;
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i)
        pairs.emplace_back(keys[i], values[i]);
    return store.writeAll(kRecentSection, pairs);
}

std::vector<std::string> withRecentFile(std::vector<std::string> files, const std::string &path,
                                        PathCase pathCase) {
    // The newest spelling of the file is the one kept.
    files = withoutRecentFile(std::move(files), path, pathCase);
    // After the matches are removed, the given spelling goes to the front. A ninth entry is cut
    // off the end.
    files.insert(files.begin(), path);
    if (files.size() > kMaxRecentFiles)
        files.resize(kMaxRecentFiles);
    return files;
}

std::vector<std::string> withoutRecentFile(std::vector<std::string> files, const std::string &path,
                                           PathCase pathCase) {
    // Removes every entry naming the same file under pathCase, not only the first one.
    std::erase_if(files, [&](const std::string &file) { return samePath(file, path, pathCase); });
    return files;
}

namespace {

// A list that reads back the same is not written again: reopening the newest file is the usual
// load, and each write rewrites (and flushes) the whole settings file before the file shows.
bool writeIfChanged(SettingsStore &store, const std::vector<std::string> &before,
                    const std::vector<std::string> &after) {
    // An unchanged list returns true without calling the store.
    return after == before || writeRecentFiles(store, after);
}

} // namespace

bool rememberRecentFile(SettingsStore &store, const std::string &path, PathCase pathCase) {
    const std::vector<std::string> files = readRecentFiles(store, pathCase);
    return writeIfChanged(store, files, withRecentFile(files, path, pathCase));
}

bool forgetRecentFile(SettingsStore &store, const std::string &path, PathCase pathCase) {
    const std::vector<std::string> files = readRecentFiles(store, pathCase);
    return writeIfChanged(store, files, withoutRecentFile(files, path, pathCase));
}

bool clearRecentFiles(SettingsStore &store) {
    // An empty list writes eight empty values, which readRecentFiles then skips.
    return writeRecentFiles(store, {});
}

} // namespace drovan
