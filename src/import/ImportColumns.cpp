/*
 * Reads the columns of an imported sheet: it names each column from the first row or by position,
 * and guesses which column gives each charge field from usual names. It stores a chosen mapping as
 * column names and brings it back only when the same names come again. It also reads amounts,
 * which decide whether a row looks like column names. Names come from columnNames and feed
 * guessColumns, rememberMapping and recallMapping, so mapping indexes always count columns of that
 * same name list.
 */
#include "import/ImportColumns.h"

#include "document/Text.h"

#include <algorithm>

namespace drovan {
namespace {

// Only ASCII letters are folded; any other byte, such as an accented Windows-1252 letter, must
// match exactly.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

// The usual names of each field's column, in the order of kImportFields.
constexpr std::array<std::array<std::string_view, 4>, kImportFieldCount> kUsualNames = {{
    {"jurisdiction", "jur"},
    {"folio", "folio number", "roll", "roll number"},
    {"name", "owner"},
    {"amount", "balance", "arrears"},
    {"explanation", "description"},
    {"type", "explanation type", "service"},
    {"note", "explanation note"},
}};

// A tab is no part of a column name a user means; the settings file keeps it as written.
constexpr char kNameJoiner = '\t';

std::string joinNames(const std::vector<std::string> &names) {
    std::string joined;
    for (const std::string &name : names) {
        if (!joined.empty())
            joined.push_back(kNameJoiner);
        joined += name;
    }
    return joined;
}

} // namespace

std::string_view importFieldKey(ImportField field) {
    switch (field) {
    case ImportField::Jurisdiction:
        return "Jurisdiction";
    case ImportField::Folio:
        return "Folio";
    case ImportField::Name:
        return "Name";
    case ImportField::Amount:
        return "Amount";
    case ImportField::Explanation:
        return "Explanation";
    case ImportField::Type:
        return "Type";
    case ImportField::Note:
        return "Note";
    }
    // Reached only for a value outside the enumerators, which then has no key.
    return {};
}

// Example: " -$1,234.50 " is trimmed, the minus is noted, "$" is dropped, leaving "1,234.50",
// which parses to 1234.50 and is negated. "$-5" and "+5" read as nothing, because after the sign
// only a digit or a point may start the text.
std::optional<Currency> readImportAmount(std::string_view text) {
    text = trimView(text);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text = trimView(text.substr(1));
    }
    // "$", the euro sign and the pound sign in Windows-1252.
    if (!text.empty() && (text.front() == '$' || text.front() == '\x80' || text.front() == '\xA3'))
        text = trimView(text.substr(1));
    if (text.empty() || !(isDigit(text.front()) || text.front() == '.'))
        return std::nullopt;
    const std::optional<Currency> amount = Currency::parse(text, ".", ",");
    if (!amount)
        return std::nullopt;
    return negative ? Currency::fromUnits(-amount->units()) : *amount;
}

// A row with no cells, or only blank cells, counts as names, since a blank cell reads as no
// amount; a row past the end does not.
bool looksLikeColumnNames(const ImportSheet &sheet, std::size_t row) {
    if (row >= sheet.rowCount())
        return false;
    for (std::size_t c = 0; c < sheet.cellCount(row); ++c) {
        if (readImportAmount(sheet.cell(row, c)))
            return false;
    }
    return true;
}

std::vector<std::string> columnNames(const ImportSheet &sheet, bool firstRowHoldsNames) {
    std::vector<std::string> names;
    names.reserve(sheet.columnCount());
    // Counting to the widest row, not the first row: if the first row has 3 cells and another has
    // 5, columns 4 and 5 become "Column 4" and "Column 5".
    for (std::size_t c = 0; c < sheet.columnCount(); ++c) {
        std::string name;
        if (firstRowHoldsNames && sheet.rowCount() > 0)
            name = trim(sheet.cell(0, c));
        if (name.empty())
            name = "Column " + std::to_string(c + 1);
        names.push_back(std::move(name));
    }
    return names;
}

// Fields claim columns in kImportFields order, and a claimed column is not offered again. For each
// field, the first unclaimed column matching any of its usual names wins. With columns "Owner" and
// "Name", Name takes column 0.
ColumnMapping guessColumns(const std::vector<std::string> &names) {
    ColumnMapping mapping;
    std::vector<bool> used(names.size(), false);
    for (const ImportField field : kImportFields) {
        for (std::size_t c = 0; c < names.size() && !mapping[field]; ++c) {
            if (used[c])
                continue;
            const std::string_view name = trimView(names[c]);
            for (const std::string_view usual : kUsualNames[static_cast<std::size_t>(field)]) {
                if (!usual.empty() && equalsIgnoringCase(name, usual)) {
                    mapping[field] = c;
                    used[c] = true;
                    break;
                }
            }
        }
    }
    return mapping;
}

RememberedMapping rememberMapping(const std::vector<std::string> &names,
                                  const ColumnMapping &mapping) {
    RememberedMapping remembered;
    remembered.columns = joinNames(names);
    for (const ImportField field : kImportFields) {
        // Unmapped fields, and columns past the names, keep an empty name, which recallMapping
        // reads as no column.
        if (const auto column = mapping[field]; column && *column < names.size())
            remembered.fields[static_cast<std::size_t>(field)] = names[*column];
    }
    return remembered;
}

std::optional<ColumnMapping> recallMapping(const std::vector<std::string> &names,
                                           const RememberedMapping &remembered) {
    // The joined names must match exactly: same order, same case, same count.
    if (names.empty() || remembered.columns != joinNames(names))
        return std::nullopt;
    ColumnMapping mapping;
    for (const ImportField field : kImportFields) {
        const std::string &name = remembered.fields[static_cast<std::size_t>(field)];
        if (name.empty())
            continue;
        // With duplicate column names the first one is taken.
        const auto found = std::find(names.begin(), names.end(), name);
        if (found != names.end())
            mapping[field] = static_cast<std::size_t>(found - names.begin());
    }
    return mapping;
}

} // namespace drovan
