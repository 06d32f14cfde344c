#include "import/ImportCheck.h"

#include "document/CollectionDocument.h"
#include "document/Text.h"
#include "document/Windows1252.h"
#include "entry/ChargeRules.h"
#include "entry/Explanation.h"
#include "reference/Folio.h"
#include "reference/ReferenceLists.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace drovan {
namespace {

// The duplicate rule's three fields. The views point into a ChargeTable, whose texts never move.
struct ChargeKey {
    std::string_view jurisdiction;
    std::string_view folio;
    std::string_view explanation;
    friend bool operator==(const ChargeKey &, const ChargeKey &) = default;
};
struct ChargeKeyHash {
    std::size_t operator()(const ChargeKey &key) const {
        const std::hash<std::string_view> h;
        std::size_t seed = h(key.folio);
        seed ^= h(key.explanation) + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
        seed ^= h(key.jurisdiction) + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
ChargeKey keyOf(const ChargeTable &table, std::size_t row) {
    return ChargeKey{table.jurisdiction(row), table.folioNumber(row), table.explanation(row)};
}

std::string_view withoutLeadingZeros(std::string_view digits) {
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

std::size_t decimalsOf(std::string_view text) {
    const std::size_t point = text.find('.');
    return point == std::string_view::npos ? 0 : text.size() - point - 1;
}

// A folio fits when the Add dialog would not show it red and laying it into the pattern lost
// none of its digits and moved none of its decimals.
bool folioFits(std::string_view typed, std::string_view folio, std::string_view pattern) {
    if (!FolioReadsAsFolio(folio))
        return false;
    if (decimalsOf(typed) > decimalsOf(pattern))
        return false;
    const std::string typedDigits = DigitsOnly(typed);
    const std::string shownDigits = DigitsOnly(folio);
    return startsWith(withoutLeadingZeros(shownDigits), withoutLeadingZeros(typedDigits));
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "Garbage", "Sewer", "Water" or "Other" in any case.
std::optional<ExplanationType> typeNamed(std::string_view text) {
    for (const ExplanationType type : kExplanationTypes) {
        const std::string_view name = storedNameOf(type);
        if (name.size() == text.size() &&
            std::equal(name.begin(), name.end(), text.begin(),
                       [](char a, char b) { return lowerAscii(a) == lowerAscii(b); }))
            return type;
    }
    return std::nullopt;
}

// What one row would store, and the first rule it breaks.
class RowChecker {
public:
    RowChecker(const ImportSheet &sheet, const ColumnMapping &mapping)
        : sheet_(sheet), mapping_(mapping) {}

    // Fills the values and returns the problem; empty when the row passes every rule but the
    // duplicate rule.
    std::string check(std::size_t row) {
        row_ = row;
        std::string problem;
        const auto refuse = [&problem](std::string reason) {
            if (problem.empty())
                problem = std::move(reason);
        };

        const std::string_view jurisdictionCell = trimView(cell(ImportField::Jurisdiction));
        jurisdiction_ = leftChars(jurisdictionCell, 3);
        if (jurisdiction_.empty())
            refuse("no jurisdiction");
        else if (jurisdiction_.size() != 3 ||
                 !findByCode(ReferenceList::Jurisdiction, jurisdiction_))
            refuse("unknown jurisdiction " + std::string(jurisdiction_));

        const std::string_view folioCell = trimView(cell(ImportField::Folio));
        folio_ = NormaliseFolioEntry(folioCell, jurisdiction_);
        if (folio_.empty()) {
            refuse("no folio");
        } else if (problem.empty()) {
            std::string maskRow;
            FolioMaskFind(jurisdiction_, maskRow);
            const std::string_view pattern = folioPatternOfMaskRow(maskRow);
            if (!folioFits(folioCell, folio_, pattern))
                refuse("folio does not fit " + std::string(pattern));
        }

        name_ = trim(leftChars(cp1252::toUpper(CleanEntryText(cell(ImportField::Name))),
                               ChargeWidths::Name));
        if (name_.empty())
            refuse("no name");

        const std::string_view amountCell = trimView(cell(ImportField::Amount));
        const std::optional<Currency> amount = readImportAmount(amountCell);
        amount_ = amount.value_or(Currency{});
        if (amountCell.empty())
            refuse("no amount");
        else if (!amount)
            refuse("amount " + std::string(amountCell) + " is not a number");
        else if (!AmountInRange(*amount))
            refuse("amount " + amount->toFixed2() + " out of range");
        // Stored as the Add dialog stores a typed amount once its field is left: to the cent.
        amount_ = amount_.roundedToCents();

        explain(refuse);
        return problem;
    }

    ChargeView view() const {
        return ChargeView{jurisdiction_, folio_, name_, amount_, explanation_, note_, button_};
    }

private:
    std::string_view cell(ImportField field) const {
        const auto column = mapping_[field];
        return column ? sheet_.cell(row_, *column) : std::string_view{};
    }

    template <typename Refuse> void explain(const Refuse &refuse) {
        explanation_.clear();
        note_.clear();
        button_ = {};
        const std::string_view typeCell = trimView(cell(ImportField::Type));
        const std::optional<ExplanationType> type = typeNamed(typeCell);
        const std::string noteCell = CleanEntryText(cell(ImportField::Note));

        // An explanation column is read as the charge file's fifth field is.
        explanation_ = trim(
            leftChars(CleanEntryText(cell(ImportField::Explanation)), ChargeWidths::Explanation));
        if (!explanation_.empty()) {
            // Type and note columns that compose this very explanation are kept as given, so a
            // charge whose note holds another type's word comes back as it went out.
            if (type && trimView(ComposeExplanation(*type, noteCell)) == explanation_) {
                button_ = storedNameOf(*type);
                note_ = noteCell;
            } else {
                button_ = explanationPartsOf(explanation_, note_);
            }
            return;
        }

        note_ = cp1252::toUpper(noteCell);
        if (typeCell.empty()) {
            refuse(note_.empty() ? "no explanation" : "no explanation type");
            return;
        }
        if (!type) {
            refuse("unknown type " + std::string(typeCell));
            return;
        }
        button_ = storedNameOf(*type);
        const std::size_t limit = ExplanationNoteLimit(*type);
        explanation_ = trim(ComposeExplanation(*type, note_));
        if (note_.size() > limit)
            refuse("note longer than " + std::to_string(limit) + " characters");
        else if (*type == ExplanationType::Other && note_.empty())
            refuse("no explanation note for Other");
    }

    const ImportSheet &sheet_;
    const ColumnMapping &mapping_;
    std::size_t row_ = 0;
    std::string_view jurisdiction_;
    std::string folio_;
    std::string name_;
    Currency amount_;
    std::string explanation_;
    std::string note_;
    std::string_view button_;
};

} // namespace

ImportCheck checkImportRows(const ImportSheet &sheet, bool firstRowHoldsNames,
                            const ColumnMapping &mapping, const ChargeTable &collection) {
    ImportCheck result;
    const std::size_t first = firstRowHoldsNames ? 1 : 0;
    const std::size_t rows = sheet.rowCount() > first ? sheet.rowCount() - first : 0;
    result.rows.reserve(rows);
    result.checks.reserve(rows);

    std::unordered_set<ChargeKey, ChargeKeyHash> inCollection(collection.rowCount() * 2 + 1);
    for (std::size_t r = 0; r < collection.rowCount(); ++r)
        inCollection.insert(keyOf(collection, r));
    // The accepted rows so far, with their sheet rows.
    std::unordered_map<ChargeKey, std::size_t, ChargeKeyHash> accepted(rows * 2 + 1);

    RowChecker checker(sheet, mapping);
    for (std::size_t s = first; s < sheet.rowCount(); ++s) {
        if (sheet.isBlankRow(s))
            continue;
        ImportRowCheck check;
        check.sheetRow = s;
        check.problem = checker.check(s);
        const std::size_t row = result.rows.rowCount();
        result.rows.append(checker.view());
        if (check.problem.empty()) {
            // The stored (cut) texts are what the Add dialog's duplicate count compares.
            const ChargeKey key = keyOf(result.rows, row);
            if (inCollection.contains(key)) {
                check.problem = "already in the collection";
            } else if (const auto [at, inserted] = accepted.try_emplace(key, s); !inserted) {
                check.problem = "duplicate of row " + std::to_string(fileRowNumber(at->second));
            }
        }
        check.accepted = check.problem.empty();
        ++(check.accepted ? result.accepted : result.refused);
        result.checks.push_back(std::move(check));
    }
    return result;
}

ChargeTable acceptedCharges(const ImportCheck &check) {
    ChargeTable charges;
    charges.reserve(check.accepted);
    for (std::size_t r = 0; r < check.checks.size(); ++r) {
        if (check.checks[r].accepted)
            charges.append(check.rows.row(r));
    }
    return charges;
}

void appendCharges(CollectionDocument &document, const ChargeTable &charges) {
    ChargeTable all = document.charges();
    all.reserve(all.rowCount() + charges.rowCount());
    for (std::size_t r = 0; r < charges.rowCount(); ++r) {
        all.append(ChargeView{charges.jurisdiction(r), charges.folioNumber(r), charges.name(r),
                              charges.amount(r), charges.explanation(r), charges.explanationNote(r),
                              charges.explanationButton(r)});
    }
    document.replaceCharges(std::move(all));
}

std::string refusedRowsText(const ImportSheet &sheet, bool firstRowHoldsNames,
                            const ImportCheck &check, FieldSeparator separator,
                            TextEncoding encoding) {
    std::string text;
    std::vector<std::string_view> fields;
    const std::size_t columns = sheet.columnCount();
    const auto appendRow = [&](std::size_t row, std::string_view last) {
        fields.clear();
        for (std::size_t c = 0; c < columns; ++c)
            fields.push_back(sheet.cell(row, c));
        fields.push_back(last);
        appendDelimitedRow(text, fields, separator);
    };
    if (firstRowHoldsNames && sheet.rowCount() > 0)
        appendRow(0, "Problem");
    for (const ImportRowCheck &row : check.checks) {
        if (!row.accepted)
            appendRow(row.sheetRow, row.problem);
    }
    std::string encoded = encodeText(text, encoding);
    if (encoding == TextEncoding::Utf8)
        encoded.insert(0, "\xEF\xBB\xBF");
    return encoded;
}

} // namespace drovan
