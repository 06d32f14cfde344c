#pragma once

#include "document/ChargeProblems.h"
#include "document/ChargeTable.h"
#include "document/Currency.h"
#include "document/Date.h"
#include "document/FilePath.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace drovan {

inline constexpr std::string_view kRegionalDistrictCodeCaption = "Regional District Code:";
inline constexpr std::string_view kRegionalDistrictNameCaption = "Regional District Name:";
inline constexpr std::string_view kMunicipalityCodeCaption = "Municipality Code:";
inline constexpr std::string_view kMunicipalityNameCaption = "Municipality Name:";

inline constexpr std::string_view kNoDistrictCode = "00";
inline constexpr std::string_view kNoDistrictName = "The Regional District is not selected";
inline constexpr std::string_view kNoMunicipalityName = "The Municipality is not selected";
inline constexpr std::string_view kNoDistrictNameLoading =
    "The Regional District \\ Municipality is not selected";
inline constexpr std::string_view kNoTaxYear = "CCYY";

inline constexpr std::string_view kStatusSelection = "Selection of charge file";
inline constexpr std::string_view kStatusNew = "New charge file";
inline constexpr std::string_view kStatusWorkingOn = "Working on: ";
inline constexpr std::string_view kWorkingFileNone = "Selection of Collection File";

inline constexpr std::string_view kTaxYearCaption = "Utility Debt Tax Year:";
inline constexpr std::string_view kTotalCaption = "Total Amount:";

enum class DistrictKind { RegionalDistrict, Municipality };

std::string_view codeCaptionOf(DistrictKind kind);
std::string_view nameCaptionOf(DistrictKind kind);

// The header keeps every value as the text the status panel shows. The kind is the code caption:
// any caption but the Regional District one means a Municipality.
struct CollectionHeader {
    std::string codeCaption{kRegionalDistrictCodeCaption};
    std::string nameCaption{kRegionalDistrictNameCaption};
    std::string code{kNoDistrictCode};
    std::string name{kNoDistrictName};
    std::string taxYear{kNoTaxYear};

    DistrictKind kind() const {
        return codeCaption == kRegionalDistrictCodeCaption ? DistrictKind::RegionalDistrict
                                                           : DistrictKind::Municipality;
    }
    bool hasDistrict() const { return code != kNoDistrictCode; }

    friend bool operator==(const CollectionHeader &, const CollectionHeader &) = default;
};

// What changed. Row changes come in pairs around the change itself (about to insert, inserted),
// so that a view can keep its rows, selection and scroll position instead of starting over.
enum class ChangeKind {
    Header,
    FileState,
    Total,
    Unsaved,
    ChargesAboutToReset,
    ChargesReset,
    ChargeAboutToBeInserted,
    ChargeInserted,
    ChargeAboutToBeRemoved,
    ChargeRemoved,
    ChargeChanged,
};

struct DocumentChange {
    ChangeKind kind;
    // The row inserted, removed or changed; 0 for the other kinds.
    std::size_t row = 0;

    friend bool operator==(const DocumentChange &, const DocumentChange &) = default;
};

// A table's amounts summed and its problems counted, as a load counts them beside the reading.
struct CountedCharges {
    CurrencySum total;
    ChargeProblems problems;
};

// Every change of the header or the rows marks the document unsaved by itself, so that no caller
// can forget it; a change that leaves everything as it was marks nothing. Two header changes are
// not changes of the collection: the district remembered from the last save, read at start-up,
// and the kind alone (the district's code and name are what identify it).
class CollectionDocument {
public:
    using Listener = std::function<void(const DocumentChange &)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

    const CollectionHeader &header() const { return header_; }
    void setDistrict(DistrictKind kind, std::string code, std::string name);
    // As remembered in the settings: the caption is kept as given and the name caption follows it.
    // Not a change of the collection.
    void setDistrictFromCaption(std::string codeCaption, std::string code, std::string name);
    void setTaxYear(std::string taxYear);
    void resetHeaderForLoading(const Date &today);
    // Replaces the whole header at once (a load, a recovery, an undo).
    void setHeader(CollectionHeader header);

    // The charges and their total change together, so the total is always the sum of the
    // amounts in the table.
    const ChargeTable &charges() const { return charges_; }
    // Appends at the end and adds the amount; the new row becomes the current row.
    void appendCharge(const ChargeRecord &record);
    // Appends many rows with one notification (a reset); the first of them becomes the current
    // row.
    void appendCharges(const ChargeTable &rows);
    // Inserts before `row` (at most the row count); the new row becomes the current row.
    void insertCharge(std::size_t row, const ChargeRecord &record);
    // Replaces the current row and applies the difference of the amounts.
    void changeCurrentCharge(const ChargeRecord &record);
    // Replaces `row`, which becomes the current row, and applies the difference.
    void replaceCharge(std::size_t row, const ChargeRecord &record);
    // Removes the current row and subtracts its amount.
    void deleteCurrentCharge();
    // Removes `row` and subtracts its amount; the row that followed becomes current.
    void removeCharge(std::size_t row);
    // Removes the rows from `first` to the end, with one notification (a reset).
    void removeChargesFrom(std::size_t first);
    // Empties the table; the total is zero.
    void clearCharges();
    // Empties the table and hands its rows over, current row included, without copying them.
    ChargeTable takeCharges();
    void setCurrentRow(std::size_t index);
    // Takes a whole table at once with the exact sum of its amounts, so that a bulk change
    // notifies once. With `counted`, what a load found out about the rows while reading them, so
    // that taking them needs no pass over them; a problems count of another number of rows is not
    // taken.
    void replaceCharges(ChargeTable table, std::optional<CountedCharges> counted = std::nullopt);

    const CurrencySum &total() const { return total_; }
    // The charges that need attention, following every change of the table.
    const ChargeProblems &problems() const { return problems_; }

    bool hasUnsavedChanges() const { return unsaved_; }
    void markUnsaved();
    void markSaved();

    // The status text shows the working file's path, so it is UTF-8 like the path.
    const std::string &statusText() const { return statusText_; }
    // The file last loaded or saved; none until then.
    const std::optional<FilePath> &workingFile() const { return workingFile_; }
    // The working file as the hidden status label shows it: the path, or a note that there is none.
    std::string workingFileText() const;
    bool isNew() const { return statusText_ == kStatusNew; }
    void setWorkingFile(FilePath path);
    void setNew();
    // Both file state texts at once, as a recovery copy kept them.
    void setFileState(std::string statusText, std::optional<FilePath> workingFile);

private:
    // The problems follow each change before anyone hears of it.
    void notify(ChangeKind kind, std::size_t row = 0);
    // Tells the listener only.
    void tell(ChangeKind kind, std::size_t row = 0);
    void changed();

    CollectionHeader header_;
    ChargeTable charges_;
    CurrencySum total_;
    ChargeProblems problems_;
    bool unsaved_ = false;
    std::string statusText_{kStatusSelection};
    std::optional<FilePath> workingFile_;
    Listener listener_;
};

// A load that succeeded, applied at once: the file's header and rows replace the document's (the
// total becomes the rows' sum), the grid opens on the file's first row, and the file becomes the
// working file. The document then holds what the file holds: it counts as saved.
void applyLoad(CollectionDocument &document, CollectionHeader header, ChargeTable charges,
               FilePath file, std::optional<CountedCharges> counted = std::nullopt);

} // namespace drovan
