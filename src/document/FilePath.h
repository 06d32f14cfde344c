#pragma once

#include <string>
#include <utility>

namespace drovan {

// A path of the file system as the platform gave it, in UTF-8. It is kept apart from the
// document's texts, which are Windows-1252, so that any path the user picks survives to the next
// save whatever characters it holds.
class FilePath {
public:
    FilePath() = default;
    static FilePath fromUtf8(std::string utf8) {
        FilePath path;
        path.utf8_ = std::move(utf8);
        return path;
    }

    const std::string &utf8() const { return utf8_; }
    bool empty() const { return utf8_.empty(); }

    friend bool operator==(const FilePath &, const FilePath &) = default;

private:
    std::string utf8_;
};

} // namespace drovan
