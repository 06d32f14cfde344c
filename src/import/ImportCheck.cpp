#include "import/ImportCheck.h"

#include "document/Parallel.h"
#include "document/Text.h"
#include "document/Windows1252.h"
#include "entry/ChargeRules.h"
#include "entry/Explanation.h"
#include "reference/Folio.h"
#include "reference/ReferenceLists.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace drovan {
namespace {

// The rows of a table by the duplicate rule's three fields (jurisdiction, folio number,
// explanation), found by hashing: open addressing over row numbers, sized once, so that a file of
// a hundred thousand rows costs one allocation.
class ChargeIndex {
public:
    ChargeIndex(const ChargeTable &table, std::size_t expectedRows) : table_(table) {
        std::size_t size = 16;
        while (size < expectedRows * 2)
            size *= 2;
        slots_.assign(size, Slot{kEmpty, 0});
        mask_ = size - 1;
    }

    // FNV-1a over the three texts, each closed by one more byte so that a character moved from
    // one text to the next changes the hash; short texts hash faster so than through std::hash.
    static std::uint64_t hashOf(std::string_view jurisdiction, std::string_view folio,
                                std::string_view explanation) {
        std::uint64_t h = 0xCBF29CE484222325ULL;
        for (const std::string_view text : {jurisdiction, folio, explanation}) {
            for (const char c : text)
                h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
            h = (h ^ 0xFFU) * 0x100000001B3ULL;
        }
        // The low bits choose the slot: fold the well-mixed high bits into them.
        return h ^ (h >> 29);
    }

    // The slot of a key is a jump into a table far larger than the caches: asking for it early
    // lets the rest of a row's checks run meanwhile.
    void prefetch(std::uint64_t hash) const {
#if defined(__GNUC__)
        __builtin_prefetch(&slots_[hash & mask_]);
#else
        (void)hash;
#endif
    }

    // The indexed row with the same three fields as `row` of `keys`. With `addIfNew`, `row` (then
    // a row of the indexed table itself) is added when there is none.
    std::optional<std::size_t> find(const ChargeTable &keys, std::size_t row, bool addIfNew) {
        return find(keys, row, addIfNew,
                    hashOf(keys.jurisdiction(row), keys.folioNumber(row), keys.explanation(row)));
    }
    // The same with the key's hashOf known.
    std::optional<std::size_t> find(const ChargeTable &keys, std::size_t row, bool addIfNew,
                                    std::uint64_t hash) {
        const std::string_view jurisdiction = keys.jurisdiction(row);
        const std::string_view folio = keys.folioNumber(row);
        const std::string_view explanation = keys.explanation(row);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (auto at = static_cast<std::size_t>(hash & mask_);; at = (at + 1) & mask_) {
            const Slot slot = slots_[at];
            if (slot.row == kEmpty) {
                if (addIfNew)
                    slots_[at] = Slot{static_cast<std::uint32_t>(row), tag};
                return std::nullopt;
            }
            // The hashes first: a row of the table is read only when they agree.
            if (slot.tag == tag && table_.folioNumber(slot.row) == folio &&
                table_.explanation(slot.row) == explanation &&
                table_.jurisdiction(slot.row) == jurisdiction)
                return slot.row;
        }
    }

private:
    // Rows are counted in 32 bits, as no file that fits in memory has four billion of them.
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFU;
    struct Slot {
        std::uint32_t row;
        std::uint32_t tag; // the hash's high half
    };
    const ChargeTable &table_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

std::size_t decimalsOf(std::string_view text) {
    const std::size_t point = text.find('.');
    return point == std::string_view::npos ? 0 : text.size() - point - 1;
}

// The digits of the text, without the zeros that lead them, compared with the start of the
// other's: no digit of `typed` was lost.
bool digitsStartWith(std::string_view shown, std::string_view typed) {
    const auto next = [](std::string_view text, std::size_t &at, bool &leading) -> char {
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (!isDigit(c) || (leading && c == '0'))
                continue;
            leading = false;
            ++at;
            return c;
        }
        return 0;
    };
    std::size_t s = 0;
    std::size_t t = 0;
    bool shownLeading = true;
    bool typedLeading = true;
    for (;;) {
        const char want = next(typed, t, typedLeading);
        if (want == 0)
            return true;
        if (next(shown, s, shownLeading) != want)
            return false;
    }
}

// A folio fits when the Add dialog would not show it red and laying it into the pattern lost
// none of its digits and moved none of its decimals.
bool folioFits(std::string_view typed, std::string_view folio, std::string_view pattern) {
    return FolioReadsAsFolio(folio) && decimalsOf(typed) <= decimalsOf(pattern) &&
           digitsStartWith(folio, typed);
}

// Cut to the field's width as the table stores it, and trimmed again where the cut left blanks.
void cutTo(std::string &text, std::size_t width) {
    if (text.size() <= width)
        return;
    text.resize(width);
    while (!text.empty() && isTrimmed(text.back()))
        text.pop_back();
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "Garbage", "Sewer", "Water" or "Other" in any case.
std::optional<ExplanationType> typeNamed(std::string_view text) {
    for (const ExplanationType type : kAllExplanationTypes) {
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
        const Jurisdiction &known = lookUp(jurisdiction_);
        if (jurisdiction_.empty())
            refuse("no jurisdiction");
        else if (!known.inList)
            refuse("unknown jurisdiction " + std::string(jurisdiction_));

        const std::string_view folioCell = trimView(cell(ImportField::Folio));
        folio_ = NormaliseFolioEntry(folioCell, jurisdiction_);
        if (folio_.empty()) {
            refuse("no folio");
        } else if (problem.empty() && !folioFits(folioCell, folio_, known.pattern)) {
            refuse("folio does not fit " + known.pattern);
        }

        // The explanation's problem comes after the name's and the amount's.
        std::string explanationProblem;
        explain([&explanationProblem](std::string reason) {
            if (explanationProblem.empty())
                explanationProblem = std::move(reason);
        });
        hash_ = ChargeIndex::hashOf(jurisdiction_, folio_, explanation_);

        CleanEntryText(cell(ImportField::Name), name_);
        cp1252::toUpperInPlace(name_);
        cutTo(name_, ChargeWidths::Name);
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

        if (!explanationProblem.empty())
            refuse(std::move(explanationProblem));
        return problem;
    }

    // The duplicate index's hash of the row's jurisdiction, folio and explanation.
    std::uint64_t keyHash() const { return hash_; }

    ChargeView view() const {
        return ChargeView{jurisdiction_, folio_, name_, amount_, explanation_, note_, button_};
    }

private:
    struct Jurisdiction {
        bool inList = false;
        std::string pattern; // its folio pattern; empty when it has no mask
    };

    // A file names the same few jurisdictions over and over: each is looked up once.
    const Jurisdiction &lookUp(std::string_view code) {
        const auto look = [code] {
            Jurisdiction j;
            j.inList = code.size() == 3 && findByCode(ReferenceList::Jurisdiction, code);
            std::string maskRow;
            if (FolioMaskFind(code, maskRow))
                j.pattern = folioPatternOfMaskRow(maskRow);
            return j;
        };
        if (code.size() == 3 && isDigit(code[0]) && isDigit(code[1]) && isDigit(code[2])) {
            const auto index = static_cast<std::size_t>((code[0] - '0') * 100 +
                                                        (code[1] - '0') * 10 + (code[2] - '0'));
            if (!byCode_[index])
                byCode_[index] = look();
            return *byCode_[index];
        }
        other_ = look();
        return other_;
    }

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
        std::string &noteCell = noteCell_;
        CleanEntryText(cell(ImportField::Note), noteCell);

        // An explanation column is read as the charge file's fifth field is.
        CleanEntryText(cell(ImportField::Explanation), explanation_);
        cutTo(explanation_, ChargeWidths::Explanation);
        if (!explanation_.empty()) {
            // Type and note columns that compose this very explanation are kept as given, so a
            // charge whose note holds another type's word comes back as it went out.
            if (type) {
                ComposeExplanation(*type, noteCell, composed_);
                if (trimView(composed_) == explanation_) {
                    button_ = storedNameOf(*type);
                    note_ = noteCell;
                    return;
                }
            }
            button_ = explanationPartsOf(explanation_, note_);
            return;
        }

        note_ = noteCell;
        cp1252::toUpperInPlace(note_);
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
        ComposeExplanation(*type, note_, composed_);
        explanation_.assign(trimView(composed_));
        if (note_.size() > limit)
            refuse("note longer than " + std::to_string(limit) + " characters");
        else if (*type == ExplanationType::Other && note_.empty())
            refuse("no explanation note for Other");
    }

    const ImportSheet &sheet_;
    const ColumnMapping &mapping_;
    std::array<std::optional<Jurisdiction>, 1000> byCode_{};
    Jurisdiction other_;
    std::size_t row_ = 0;
    std::uint64_t hash_ = 0;
    std::string_view jurisdiction_;
    std::string folio_;
    std::string name_;
    Currency amount_;
    std::string explanation_;
    std::string note_;
    std::string_view button_;
    // Room used again from row to row.
    std::string noteCell_;
    std::string composed_;
};

} // namespace

namespace {

// Rows checked apart from the others: every rule but the duplicate rule, which needs the rows
// before them.
struct CheckedRows {
    ChargeTable rows;
    std::vector<ImportRowCheck> checks;
    // The duplicate index's hash of each row.
    std::vector<std::uint64_t> hashes;
};

void checkRows(const ImportSheet &sheet, const ColumnMapping &mapping, std::size_t from,
               std::size_t to, CheckedRows &out) {
    RowChecker checker(sheet, mapping);
    out.rows.reserve(to - from);
    out.checks.reserve(to - from);
    out.hashes.reserve(to - from);
    for (std::size_t s = from; s < to; ++s) {
        if (sheet.isBlankRow(s))
            continue;
        ImportRowCheck check;
        check.sheetRow = s;
        check.problem = checker.check(s);
        out.rows.append(checker.view());
        out.hashes.push_back(checker.keyHash());
        out.checks.push_back(std::move(check));
    }
}

// Below this many rows a part is not worth a thread of its own.
constexpr std::size_t kRowsPerThread = 16'384;

// The rows [from, to) checked in file order, split among the machine's processors.
CheckedRows checkRowsInParallel(const ImportSheet &sheet, const ColumnMapping &mapping,
                                std::size_t from, std::size_t to) {
    const std::size_t count = to - from;
    const std::size_t partCount = partCountFor(count, kRowsPerThread);
    std::vector<CheckedRows> parts(partCount);
    runParts(partCount, [&](std::size_t part) {
        checkRows(sheet, mapping, from + partStart(count, partCount, part),
                  from + partStart(count, partCount, part + 1), parts[part]);
    });

    CheckedRows all = std::move(parts[0]);
    for (std::size_t part = 1; part < partCount; ++part) {
        all.rows.append(parts[part].rows);
        all.checks.insert(all.checks.end(), std::make_move_iterator(parts[part].checks.begin()),
                          std::make_move_iterator(parts[part].checks.end()));
        all.hashes.insert(all.hashes.end(), parts[part].hashes.begin(), parts[part].hashes.end());
        parts[part] = {};
    }
    return all;
}

} // namespace

ImportCheck checkImportRows(const ImportSheet &sheet, bool firstRowHoldsNames,
                            const ColumnMapping &mapping, const ChargeTable &collection) {
    const std::size_t first = std::min<std::size_t>(firstRowHoldsNames ? 1 : 0, sheet.rowCount());
    CheckedRows checked = checkRowsInParallel(sheet, mapping, first, sheet.rowCount());

    ImportCheck result;
    result.rows = std::move(checked.rows);
    result.checks = std::move(checked.checks);
    const std::size_t rows = result.rows.rowCount();

    ChargeIndex inCollection(collection, collection.rowCount());
    for (std::size_t r = 0; r < collection.rowCount(); ++r)
        (void)inCollection.find(collection, r, true);
    // The rows accepted so far, in file order. The stored (cut) texts are what the Add dialog's
    // duplicate count compares; the checker's values are the stored ones, so its hash is the
    // stored row's.
    ChargeIndex accepted(result.rows, rows);
    // A slot is a jump into a table far larger than the caches: asked for some rows ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t row = 0; row < rows; ++row) {
        if (row + kAhead < rows)
            accepted.prefetch(checked.hashes[row + kAhead]);
        ImportRowCheck &check = result.checks[row];
        if (check.problem.empty()) {
            const std::uint64_t hash = checked.hashes[row];
            if (!collection.isEmpty() && inCollection.find(result.rows, row, false, hash)) {
                check.problem = "already in the collection";
            } else if (const auto earlier = accepted.find(result.rows, row, true, hash)) {
                check.problem = "duplicate of row " +
                                std::to_string(fileRowNumber(result.checks[*earlier].sheetRow));
            }
        }
        check.accepted = check.problem.empty();
        ++(check.accepted ? result.accepted : result.refused);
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
