#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace drovan::ui {

// The core holds Windows-1252 bytes; the widgets hold Unicode.
QString toQString(std::string_view windows1252);
// The same for a text of lines: CR LF and a lone CR become LF, and one LF at the very end goes,
// as a multi-line text box holds its lines. With `linesPerBlock`, only every so many lines ends
// in LF and the others in a line separator (U+2028): a text document keeps one block per LF,
// and a million of them cost it seconds where ten thousand cost next to nothing. The document's
// plain text reads both as LF.
QString toQStringLines(std::string_view windows1252, std::size_t linesPerBlock = 0);

// toQStringLines a piece at a time: the pieces given to add() in turn, then finish(), append
// to `out` exactly the text toQStringLines gives for all of them together. Line ends may be split
// between pieces.
class LinesToQString {
public:
    explicit LinesToQString(std::size_t linesPerBlock = 0) : linesPerBlock_(linesPerBlock) {}
    void add(std::string_view windows1252, QString &out);
    // After the last piece: the line ends still owed, but for one at the very end.
    void finish(QString &out);

private:
    QChar *flush(QChar *at);

    std::size_t linesPerBlock_;
    std::size_t breaks_ = 0;
    // Line ends read but not yet written: a line end is written only once text follows it.
    std::size_t pending_ = 0;
    bool afterCr_ = false;
};
// A character Windows-1252 cannot hold becomes '?'.
std::string fromQString(const QString &text);

} // namespace drovan::ui
