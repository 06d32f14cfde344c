#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

class SettingsStore;

// The charge files last loaded or saved, newest first, for File > "Open Recent". They are kept in
// a section of their own, so that the section "Drovan" keeps its eleven keys, under the keys
// "File1" (the newest) to "File8". Paths are UTF-8 text; the store holds Windows-1252 text, which
// cannot carry every path, so each path is stored with its bytes outside printable ASCII, and
// '%', written as %XX.
inline constexpr std::string_view kRecentSection = "Recent";
inline constexpr std::size_t kMaxRecentFiles = 8;

// Whether two paths that differ only in the case of their letters name one file, as on Windows.
// Only ASCII letters are folded: enough for drive letters and the usual folder names.
enum class PathCase { Sensitive, Insensitive };
bool samePath(std::string_view a, std::string_view b, PathCase pathCase);

// The stored list: empty and repeated entries are skipped, at most kMaxRecentFiles are kept.
std::vector<std::string> readRecentFiles(const SettingsStore &store,
                                         PathCase pathCase = PathCase::Sensitive);
// Stores the list whole (the first kMaxRecentFiles of it); the keys beyond it are emptied.
[[nodiscard]] bool writeRecentFiles(SettingsStore &store, const std::vector<std::string> &files);

// `path` first, any earlier mention of it gone, at most kMaxRecentFiles kept.
std::vector<std::string> withRecentFile(std::vector<std::string> files, const std::string &path,
                                        PathCase pathCase = PathCase::Sensitive);
std::vector<std::string> withoutRecentFile(std::vector<std::string> files, const std::string &path,
                                           PathCase pathCase = PathCase::Sensitive);

// Read, change and write the stored list in one go.
[[nodiscard]] bool rememberRecentFile(SettingsStore &store, const std::string &path,
                                      PathCase pathCase = PathCase::Sensitive);
[[nodiscard]] bool forgetRecentFile(SettingsStore &store, const std::string &path,
                                    PathCase pathCase = PathCase::Sensitive);
[[nodiscard]] bool clearRecentFiles(SettingsStore &store);

std::string encodeRecentPath(std::string_view utf8);
// The inverse of encodeRecentPath; a '%' without two hex digits after it is kept as it is.
std::string decodeRecentPath(std::string_view stored);

} // namespace drovan
