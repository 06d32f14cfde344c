#pragma once

#include "document/Currency.h"
#include "import/ImportSheet.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

// The charge fields a file's columns can give, in the order the window lists them.
enum class ImportField { Jurisdiction, Folio, Name, Amount, Explanation, Type, Note };
inline constexpr std::size_t kImportFieldCount = 7;
inline constexpr std::array<ImportField, kImportFieldCount> kImportFields = {
    ImportField::Jurisdiction, ImportField::Folio, ImportField::Name, ImportField::Amount,
    ImportField::Explanation,  ImportField::Type,  ImportField::Note};

// The name the remembered mapping keeps a field under: "Jurisdiction", "Folio", ...
std::string_view importFieldKey(ImportField field);

// Which column, counted from 0, gives each field; none where no column does.
struct ColumnMapping {
    std::array<std::optional<std::size_t>, kImportFieldCount> columns{};

    std::optional<std::size_t> &operator[](ImportField field) {
        return columns[static_cast<std::size_t>(field)];
    }
    const std::optional<std::size_t> &operator[](ImportField field) const {
        return columns[static_cast<std::size_t>(field)];
    }
    friend bool operator==(const ColumnMapping &, const ColumnMapping &) = default;
};

// An amount as spreadsheets and billing systems write it: blanks around, a minus sign, a leading
// currency sign ($, the euro or the pound), thousands separators and a decimal point. Read
// exactly; nothing when the text is no amount.
std::optional<Currency> readImportAmount(std::string_view text);

// A row holds column names when none of its cells reads as a number.
bool looksLikeColumnNames(const ImportSheet &sheet, std::size_t row);

// The columns' names: the first row's cells when it holds names (a blank one named by its
// place), otherwise "Column 1", "Column 2", ...; as many as the widest row has cells.
std::vector<std::string> columnNames(const ImportSheet &sheet, bool firstRowHoldsNames);

// Each field from the first column whose trimmed name equals, in any case, one of the field's
// usual names ("folio", "roll number", "owner", "balance", ...); a column gives one field.
ColumnMapping guessColumns(const std::vector<std::string> &names);

// A remembered mapping, kept by column names so it can be applied whenever the same names come
// again: the names joined, and for each field the name of its column.
struct RememberedMapping {
    std::string columns;
    std::array<std::string, kImportFieldCount> fields{};
};
RememberedMapping rememberMapping(const std::vector<std::string> &names,
                                  const ColumnMapping &mapping);
// The remembered mapping when it was made for exactly these names; nothing otherwise.
std::optional<ColumnMapping> recallMapping(const std::vector<std::string> &names,
                                           const RememberedMapping &remembered);

} // namespace drovan
