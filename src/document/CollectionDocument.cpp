/*
 * Holds a collection's header, its charge table, a running total of amounts, a problems record and
 * an unsaved flag, and turns every edit into change notices. Each charge edit follows one order:
 * an "about to" notice, the table change, the total adjusted by subtracting old amounts and adding
 * new ones, the done notice, a Total notice, then changed(). notify keeps problems_ in step with
 * the table before a listener hears of a change. applyLoad installs a loaded file and marks the
 * document saved last, so the edits it makes do not leave it unsaved.
 */
#include "document/CollectionDocument.h"

#include <algorithm>

namespace drovan {

// Every kind other than RegionalDistrict gets the municipality caption.
std::string_view codeCaptionOf(DistrictKind kind) {
    return kind == DistrictKind::RegionalDistrict ? kRegionalDistrictCodeCaption
                                                  : kMunicipalityCodeCaption;
}

std::string_view nameCaptionOf(DistrictKind kind) {
    return kind == DistrictKind::RegionalDistrict ? kRegionalDistrictNameCaption
                                                  : kMunicipalityNameCaption;
}

// problems_ is updated before tell, so a listener that reads the problems on a charge notice sees
// them already current; the other kinds pass straight through.
void CollectionDocument::notify(ChangeKind kind, std::size_t row) {
    switch (kind) {
    case ChangeKind::ChargesReset:
        problems_.rebuild(charges_);
        break;
    case ChangeKind::ChargeInserted:
        problems_.inserted(charges_, row);
        break;
    case ChangeKind::ChargeRemoved:
        problems_.removed(row);
        break;
    case ChangeKind::ChargeChanged:
        problems_.changed(charges_, row);
        break;
    case ChangeKind::Header:
    case ChangeKind::FileState:
    case ChangeKind::Total:
    case ChangeKind::Unsaved:
    case ChangeKind::ChargesAboutToReset:
    case ChangeKind::ChargeAboutToBeInserted:
    case ChangeKind::ChargeAboutToBeRemoved:
        break;
    }
    tell(kind, row);
}

// Forwards without touching problems_, for replaceCharges when it installs problems that are
// already counted; does nothing while no listener is set.
void CollectionDocument::tell(ChangeKind kind, std::size_t row) {
    if (listener_)
        listener_(DocumentChange{kind, row});
}

// Only the first change after a save emits an Unsaved notice; later changes are silent until
// markSaved.
void CollectionDocument::changed() {
    if (!unsaved_)
        markUnsaved();
}

// The captions are always rewritten from the kind. A kind change alone sends a Header notice but
// does not mark the document unsaved; only a new code or name does.
void CollectionDocument::setDistrict(DistrictKind kind, std::string code, std::string name) {
    const bool identityChanged = header_.code != code || header_.name != name;
    const bool kindChanged = header_.kind() != kind;
    header_.codeCaption = codeCaptionOf(kind);
    header_.nameCaption = nameCaptionOf(kind);
    header_.code = std::move(code);
    header_.name = std::move(name);
    if (identityChanged || kindChanged)
        notify(ChangeKind::Header);
    if (identityChanged)
        changed();
}

// Takes the code caption as given, always sends a Header notice and never marks the document
// unsaved.
void CollectionDocument::setDistrictFromCaption(std::string codeCaption, std::string code,
                                                std::string name) {
    header_.codeCaption = std::move(codeCaption);
    header_.nameCaption = nameCaptionOf(header_.kind());
    header_.code = std::move(code);
    header_.name = std::move(name);
    notify(ChangeKind::Header);
}

void CollectionDocument::setTaxYear(std::string taxYear) {
    if (header_.taxYear == taxYear)
        return;
    header_.taxYear = std::move(taxYear);
    notify(ChangeKind::Header);
    changed();
}

// Starts from a copy of the current header, so fields other than code, name and tax year keep
// their values.
void CollectionDocument::resetHeaderForLoading(const Date &today) {
    CollectionHeader header = header_;
    header.code = kNoDistrictCode;
    header.name = kNoDistrictNameLoading;
    header.taxYear = defaultTaxYear(today);
    setHeader(std::move(header));
}

void CollectionDocument::setHeader(CollectionHeader header) {
    if (header_ == header)
        return;
    header_ = std::move(header);
    notify(ChangeKind::Header);
    changed();
}

void CollectionDocument::appendCharge(const ChargeRecord &record) {
    insertCharge(charges_.rowCount(), record);
}

// first is the old row count, so after the append the first appended row becomes current. One
// reset replaces a notice per row, and problems_ is rebuilt whole.
void CollectionDocument::appendCharges(const ChargeTable &rows) {
    if (rows.isEmpty())
        return;
    const std::size_t first = charges_.rowCount();
    // Many rows at once: one reset, not a signal per row.
    notify(ChangeKind::ChargesAboutToReset);
    charges_.append(rows);
    for (std::size_t row = 0; row < rows.rowCount(); ++row)
        total_.add(rows.amount(row));
    charges_.setCurrentRow(first);
    notify(ChangeKind::ChargesReset);
    notify(ChangeKind::Total);
    changed();
}

// The index is clamped here so that the notices, the insert and the amount read back all use the
// same row.
void CollectionDocument::insertCharge(std::size_t row, const ChargeRecord &record) {
    row = std::min(row, charges_.rowCount());
    notify(ChangeKind::ChargeAboutToBeInserted, row);
    charges_.insert(row, viewOf(record));
    total_.add(charges_.amount(row));
    notify(ChangeKind::ChargeInserted, row);
    notify(ChangeKind::Total);
    changed();
}

void CollectionDocument::changeCurrentCharge(const ChargeRecord &record) {
    if (const auto row = charges_.currentRow())
        replaceCharge(*row, record);
}

// The row is made current because the table replaces only its current row; the old amount is
// subtracted before the replace and the new one added after.
void CollectionDocument::replaceCharge(std::size_t row, const ChargeRecord &record) {
    if (row >= charges_.rowCount())
        return;
    charges_.setCurrentRow(row);
    total_.subtract(charges_.amount(row));
    charges_.replaceCurrent(record);
    // The table cuts nothing from an amount, so the stored amount is the one given.
    total_.add(charges_.amount(row));
    notify(ChangeKind::ChargeChanged, row);
    notify(ChangeKind::Total);
    changed();
}

void CollectionDocument::deleteCurrentCharge() {
    if (const auto row = charges_.currentRow())
        removeCharge(*row);
}

// The amount is subtracted while the row still exists; afterwards the current row follows the
// table's delete rule.
void CollectionDocument::removeCharge(std::size_t row) {
    if (row >= charges_.rowCount())
        return;
    charges_.setCurrentRow(row);
    notify(ChangeKind::ChargeAboutToBeRemoved, row);
    total_.subtract(charges_.amount(row));
    charges_.deleteCurrent();
    notify(ChangeKind::ChargeRemoved, row);
    notify(ChangeKind::Total);
    changed();
}

// Every row from first to the end is subtracted from the total before the table drops those rows.
void CollectionDocument::removeChargesFrom(std::size_t first) {
    const std::size_t rows = charges_.rowCount();
    if (first >= rows)
        return;
    notify(ChangeKind::ChargesAboutToReset);
    for (std::size_t row = first; row < rows; ++row)
        total_.subtract(charges_.amount(row));
    charges_.truncate(first);
    notify(ChangeKind::ChargesReset);
    notify(ChangeKind::Total);
    changed();
}

void CollectionDocument::clearCharges() {
    (void)takeCharges();
}

// charges_ is reassigned to a fresh table after the move, so the document holds a known empty
// table. An already empty document still gets the reset and Total notices but stays saved.
ChargeTable CollectionDocument::takeCharges() {
    const bool hadRows = !charges_.isEmpty();
    notify(ChangeKind::ChargesAboutToReset);
    ChargeTable taken = std::move(charges_);
    charges_ = ChargeTable();
    total_.reset();
    notify(ChangeKind::ChargesReset);
    notify(ChangeKind::Total);
    if (hadRows)
        changed();
    return taken;
}

void CollectionDocument::setCurrentRow(std::size_t index) {
    charges_.setCurrentRow(index);
}

// Counted results are used only when their problems cover exactly the new row count; then no
// rebuild is needed and tell skips it. Otherwise the total is summed row by row and notify
// rebuilds the problems. Replacing an empty table with an empty one leaves the unsaved flag alone.
void CollectionDocument::replaceCharges(ChargeTable table, std::optional<CountedCharges> counted) {
    const bool anyRows = !charges_.isEmpty() || !table.isEmpty();
    notify(ChangeKind::ChargesAboutToReset);
    charges_ = std::move(table);
    if (counted && counted->problems.rowCount() == charges_.rowCount()) {
        total_ = counted->total;
        problems_ = std::move(counted->problems);
        tell(ChangeKind::ChargesReset);
    } else {
        total_.reset();
        for (std::size_t row = 0; row < charges_.rowCount(); ++row)
            total_.add(charges_.amount(row));
        notify(ChangeKind::ChargesReset);
    }
    notify(ChangeKind::Total);
    if (anyRows)
        changed();
}

// Notifies even when the flag was already set.
void CollectionDocument::markUnsaved() {
    unsaved_ = true;
    notify(ChangeKind::Unsaved);
}

void CollectionDocument::markSaved() {
    unsaved_ = false;
    notify(ChangeKind::Unsaved);
}

std::string CollectionDocument::workingFileText() const {
    return workingFile_ ? workingFile_->utf8() : std::string(kWorkingFileNone);
}

void CollectionDocument::setWorkingFile(FilePath path) {
    statusText_ = std::string(kStatusWorkingOn) + path.utf8();
    workingFile_ = std::move(path);
    notify(ChangeKind::FileState);
}

void CollectionDocument::setNew() {
    statusText_ = kStatusNew;
    notify(ChangeKind::FileState);
}

void CollectionDocument::setFileState(std::string statusText, std::optional<FilePath> workingFile) {
    statusText_ = std::move(statusText);
    workingFile_ = std::move(workingFile);
    notify(ChangeKind::FileState);
}

// markSaved comes last, so the unsaved flag set by setHeader and replaceCharges is cleared; row 0
// becomes current before the table is handed over.
void applyLoad(CollectionDocument &document, CollectionHeader header, ChargeTable charges,
               FilePath file, std::optional<CountedCharges> counted) {
    document.setHeader(std::move(header));
    charges.setCurrentRow(0);
    document.replaceCharges(std::move(charges), std::move(counted));
    document.setWorkingFile(std::move(file));
    document.markSaved();
}

} // namespace drovan
