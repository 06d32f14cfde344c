#include "document/CollectionDocument.h"

namespace drovan {

std::string_view codeCaptionOf(DistrictKind kind) {
    return kind == DistrictKind::RegionalDistrict ? kRegionalDistrictCodeCaption
                                                  : kMunicipalityCodeCaption;
}

std::string_view nameCaptionOf(DistrictKind kind) {
    return kind == DistrictKind::RegionalDistrict ? kRegionalDistrictNameCaption
                                                  : kMunicipalityNameCaption;
}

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
    if (listener_)
        listener_(DocumentChange{kind, row});
}

void CollectionDocument::setDistrict(DistrictKind kind, std::string code, std::string name) {
    header_.codeCaption = codeCaptionOf(kind);
    header_.nameCaption = nameCaptionOf(kind);
    header_.code = std::move(code);
    header_.name = std::move(name);
    notify(ChangeKind::Header);
}

void CollectionDocument::setDistrictFromCaption(std::string codeCaption, std::string code,
                                                std::string name) {
    header_.codeCaption = std::move(codeCaption);
    header_.nameCaption = nameCaptionOf(header_.kind());
    header_.code = std::move(code);
    header_.name = std::move(name);
    notify(ChangeKind::Header);
}

void CollectionDocument::setTaxYear(std::string taxYear) {
    header_.taxYear = std::move(taxYear);
    notify(ChangeKind::Header);
}

void CollectionDocument::resetHeaderForLoading(const Date &today) {
    header_.code = kNoDistrictCode;
    header_.name = kNoDistrictNameLoading;
    header_.taxYear = defaultTaxYear(today);
    notify(ChangeKind::Header);
}

void CollectionDocument::setHeader(CollectionHeader header) {
    header_ = std::move(header);
    notify(ChangeKind::Header);
}

void CollectionDocument::appendCharge(const ChargeRecord &record) {
    const std::size_t row = charges_.rowCount();
    notify(ChangeKind::ChargeAboutToBeInserted, row);
    charges_.append(record);
    total_.add(record.Payment_Amount);
    notify(ChangeKind::ChargeInserted, row);
    notify(ChangeKind::Total);
}

void CollectionDocument::changeCurrentCharge(const ChargeRecord &record) {
    const auto row = charges_.currentRow();
    if (!row)
        return;
    total_.subtract(charges_.amount(*row));
    charges_.replaceCurrent(record);
    // The table cuts nothing from an amount, so the stored amount is the one given.
    total_.add(charges_.amount(*row));
    notify(ChangeKind::ChargeChanged, *row);
    notify(ChangeKind::Total);
}

void CollectionDocument::deleteCurrentCharge() {
    const auto row = charges_.currentRow();
    if (!row)
        return;
    notify(ChangeKind::ChargeAboutToBeRemoved, *row);
    total_.subtract(charges_.amount(*row));
    charges_.deleteCurrent();
    notify(ChangeKind::ChargeRemoved, *row);
    notify(ChangeKind::Total);
}

void CollectionDocument::clearCharges() {
    notify(ChangeKind::ChargesAboutToReset);
    charges_.clear();
    total_.reset();
    notify(ChangeKind::ChargesReset);
    notify(ChangeKind::Total);
}

void CollectionDocument::setCurrentRow(std::size_t index) {
    charges_.setCurrentRow(index);
}

void CollectionDocument::replaceCharges(ChargeTable table) {
    notify(ChangeKind::ChargesAboutToReset);
    charges_ = std::move(table);
    total_.reset();
    for (std::size_t row = 0; row < charges_.rowCount(); ++row)
        total_.add(charges_.amount(row));
    notify(ChangeKind::ChargesReset);
    notify(ChangeKind::Total);
}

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

void applyLoad(CollectionDocument &document, CollectionHeader header, ChargeTable charges,
               FilePath file) {
    document.setHeader(std::move(header));
    charges.setCurrentRow(0);
    document.replaceCharges(std::move(charges));
    document.setWorkingFile(std::move(file));
}

} // namespace drovan
