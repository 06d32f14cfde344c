/*
 * Checks the delimited-text reader and writer, separator and encoding detection, and the
 * conversion between file bytes and Windows-1252 text. The tests chain the steps as an import
 * would: detect the encoding and decode, detect the separator, then read the text into an
 * ImportSheet of rows and cells. appendDelimitedRow writes rows that readDelimited reads back
 * unchanged.
 */
#include "import/DelimitedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovan {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Uses each row's own cell count rather than the sheet's column count, so ragged rows compare at
// their true widths.
Rows rowsOf(const ImportSheet &sheet) {
    Rows rows;
    for (std::size_t r = 0; r < sheet.rowCount(); ++r) {
        rows.emplace_back();
        for (std::size_t c = 0; c < sheet.cellCount(r); ++c)
            rows.back().emplace_back(sheet.cell(r, c));
    }
    return rows;
}

struct ReadCase {
    const char *name;
    std::string text;
    FieldSeparator separator;
    Rows rows;
};

TEST(DelimitedText, ReadsFieldsAsRfc4180) {
    // The cases pin the reader's rules: LF, CR and CRLF each end a row; a doubled quote inside
    // quotes gives one quote; a quote inside an unquoted field is kept; an unclosed quote takes
    // the rest of the text; text after a closing quote is joined to the field. An empty line gives
    // one empty cell, a trailing separator gives an empty last cell, and empty text gives no rows
    // at all.
    const ReadCase cases[] = {
        {"plain", "a,b,c\r\n1,2,3\r\n", FieldSeparator::Comma, {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"quoted separator",
         "\"SMITH, JOHN\",5\r\n",
         FieldSeparator::Comma,
         {{"SMITH, JOHN", "5"}}},
        {"doubled quotes",
         "\"say \"\"hi\"\"\",x\r\n",
         FieldSeparator::Comma,
         {{"say \"hi\"", "x"}}},
        {"line break in a field",
         "\"two\r\nlines\",b\r\nc,d\r\n",
         FieldSeparator::Comma,
         {{"two\r\nlines", "b"}, {"c", "d"}}},
        {"semicolon",
         "723;12345,678;SMITH, JOHN\r\n",
         FieldSeparator::Semicolon,
         {{"723", "12345,678", "SMITH, JOHN"}}},
        {"tab",
         "723\t12345.678\tSMITH, JOHN\n",
         FieldSeparator::Tab,
         {{"723", "12345.678", "SMITH, JOHN"}}},
        {"last line without a line end",
         "a,b\r\nc,d",
         FieldSeparator::Comma,
         {{"a", "b"}, {"c", "d"}}},
        {"LF and CR line ends", "a\nb\rc\r\n", FieldSeparator::Comma, {{"a"}, {"b"}, {"c"}}},
        {"empty fields", ",,\r\n", FieldSeparator::Comma, {{"", "", ""}}},
        {"separator at the very end", "a,", FieldSeparator::Comma, {{"a", ""}}},
        {"empty line", "a\r\n\r\nb\r\n", FieldSeparator::Comma, {{"a"}, {""}, {"b"}}},
        {"quote inside an unquoted field",
         "O\"NEIL,1\r\n",
         FieldSeparator::Comma,
         {{"O\"NEIL", "1"}}},
        {"unclosed quote runs to the end", "\"a,b\r\nc", FieldSeparator::Comma, {{"a,b\r\nc"}}},
        {"text after a closing quote", "\"a\"b,c\r\n", FieldSeparator::Comma, {{"ab", "c"}}},
        {"empty file", "", FieldSeparator::Comma, {}},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsOf(readDelimited(c.text, c.separator)), c.rows);
    }
}

TEST(DelimitedText, ColumnCountIsTheWidestRow) {
    const ImportSheet sheet = readDelimited("a\r\nb,c,d\r\ne,f\r\n", FieldSeparator::Comma);
    // The widest row has three cells, and a cell past a short row's end reads as empty text.
    EXPECT_EQ(sheet.columnCount(), 3u);
    EXPECT_EQ(sheet.cell(0, 2), "");
    // Cells holding only spaces or tabs make a row blank.
    EXPECT_TRUE(readDelimited(" , \t,\r\n", FieldSeparator::Comma).isBlankRow(0));
}

// Files of some megabytes are read in parts side by side; quoted line breaks, rows of differing
// widths and, in the second case, a quoted line feed where a part was to begin (the file is then
// read again in one pass) give what a single pass gives.
TEST(DelimitedText, LargeFilesReadRowForRow) {
    constexpr std::size_t kRows = 130'000;
    const struct {
        const char *name;
        std::size_t quotedEvery; // a quoted line break in every this many rows; 0: none
        const char *lineEnd;
    } cases[] = {
        {"no quotes", 0, "\r\n"},
        {"a quoted line break in every row", 1, "\r\n"},
        {"a quoted line break now and then", 7'919, "\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        Rows expected;
        for (std::size_t r = 0; r < kRows; ++r) {
            const std::string number = std::to_string(r);
            expected.push_back({number, "OWNER " + number});
            text += number + ",OWNER " + number;
            // Row 0 is quoted in every case; its third cell is LINE, CRLF, then BREAK, "0", with
            // each quote doubled in the text. Other rows whose number divides by 3 get an empty
            // third cell, so rows have two or three cells.
            if (c.quotedEvery != 0 && r % c.quotedEvery == 0) {
                expected.back().push_back("LINE\r\nBREAK, \"" + number + "\"");
                text += ",\"LINE\r\nBREAK, \"\"" + number + "\"\"\"";
            } else if (r % 3 == 0) {
                expected.back().push_back("");
                text += ",";
            }
            text += c.lineEnd;
        }
        // 2 << 20 is 2,097,152 bytes, and every case's text must exceed it before it is read.
        ASSERT_GT(text.size(), std::size_t{2} << 20);
        const ImportSheet sheet = readDelimited(text, FieldSeparator::Comma);
        EXPECT_EQ(sheet.columnCount(), 3u);
        // Comparing inside EXPECT_TRUE keeps a failure from printing both tables of 130,000 rows.
        EXPECT_TRUE(rowsOf(sheet) == expected);
    }
}

TEST(DelimitedText, DetectsTheSeparator) {
    // The semicolon wins even though those lines also hold commas, and text with no separator at
    // all falls back to the comma.
    const struct {
        const char *name;
        std::string text;
        FieldSeparator expected;
    } cases[] = {
        {"comma", "a,b,c\r\n1,2,3\r\n", FieldSeparator::Comma},
        {"semicolon with commas in names", "723;1;SMITH, JOHN;5\r\n723;2;DOE;6\r\n",
         FieldSeparator::Semicolon},
        {"tab", "a\tb\r\n1\t2\r\n", FieldSeparator::Tab},
        {"commas inside quotes do not count", "\"a,b,c\";d;e\r\n\"f,g\";h;i\r\n",
         FieldSeparator::Semicolon},
        {"one line without a line end", "a;b;c", FieldSeparator::Semicolon},
        {"nothing tells: comma", "abc\r\n", FieldSeparator::Comma},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detectSeparator(c.text), c.expected);
    }
}

TEST(DelimitedText, DetectsAndDecodesTheEncoding) {
    const struct {
        const char *name;
        std::string bytes;
        TextEncoding encoding;
        std::string text; // Windows-1252
    } cases[] = {
        {"plain ASCII", "abc", TextEncoding::Utf8, "abc"},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF"
         "CAF\xC3\x89",
         TextEncoding::Utf8, "CAF\xC9"},
        {"UTF-8 without one", "CAF\xC3\x89 \xE2\x82\xAC", TextEncoding::Utf8, "CAF\xC9 \x80"},
        {"Windows-1252 bytes", "CAF\xC9 \x80", TextEncoding::Windows1252, "CAF\xC9 \x80"},
        {"overlong UTF-8 is not UTF-8", "\xC0\xAF", TextEncoding::Windows1252, "\xC0\xAF"},
        {"cut UTF-8 at the end", "ab\xC3", TextEncoding::Windows1252, "ab\xC3"},
    };
    // Decoded text is Windows-1252 in every case here. Valid UTF-8, with or without a byte order
    // mark, is detected as UTF-8, its mark is dropped and each multi-byte sequence becomes one
    // byte. Overlong or cut-off sequences make the bytes count as Windows-1252, and they pass
    // through unchanged. Plain ASCII counts as UTF-8.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detectEncoding(c.bytes), c.encoding);
        EXPECT_EQ(decodeText(c.bytes, c.encoding), c.text);
    }
    // The user may choose otherwise: UTF-8 bytes read as Windows-1252 keep every byte.
    EXPECT_EQ(decodeText("\xC3\x89", TextEncoding::Windows1252), "\xC3\x89");
    // encodeText goes the other way, turning Windows-1252 text into UTF-8 bytes.
    EXPECT_EQ(encodeText("CAF\xC9", TextEncoding::Utf8), "CAF\xC3\x89");
}

TEST(DelimitedText, WritesRowsThatReadBack) {
    std::string out;
    appendDelimitedRow(out, {"plain", "a;b", "say \"hi\"", "two\nlines", ""},
                       FieldSeparator::Semicolon);
    // Only fields holding the separator, a quote or a line break are quoted, and their quotes are
    // doubled. An empty last field leaves the row ending in the separator, and the row ends in
    // CRLF.
    EXPECT_EQ(out, "plain;\"a;b\";\"say \"\"hi\"\"\";\"two\nlines\";\r\n");
    EXPECT_EQ(rowsOf(readDelimited(out, FieldSeparator::Semicolon)),
              (Rows{{"plain", "a;b", "say \"hi\"", "two\nlines", ""}}));
}

} // namespace
} // namespace drovan
