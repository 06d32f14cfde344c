/*
 * Prepares and finishes the district dialog. openDistrictChoice turns a district's kind, code and
 * name into the dialog's starting mode, list row and field texts. canConfirmDistrict gates the
 * confirm step, confirmDistrict records the chosen values and whether they differ from the header,
 * and apply hands them to the document. A district matches a list row only by the exact text
 * "code, one blank, name", and the district kind picks which reference list is searched.
 */
#include "entry/DistrictChoice.h"

#include "document/Text.h"
#include "reference/ReferenceLists.h"

namespace drovan {
namespace {

// Every kind other than RegionalDistrict reads the municipality list.
ReferenceList listOf(DistrictKind kind) {
    return kind == DistrictKind::RegionalDistrict ? ReferenceList::RegionalDistrict
                                                  : ReferenceList::Municipality;
}

} // namespace

bool isDistrictRow(DistrictKind kind, std::string_view text) {
    // Rows that are empty or all blanks never match, so an empty text cannot count as a district
    // even when the list holds such a row.
    for (std::string_view row : rows(listOf(kind))) {
        if (!trimView(row).empty() && row == text)
            return true;
    }
    return false;
}

DistrictOpening openDistrictChoice(DistrictKind kind, std::string_view code,
                                   std::string_view name) {
    DistrictOpening opening;
    opening.kind = kind;
    // For example, code "12" and name "North" look for the row "12 North".
    const std::string matchText = std::string(code) + ' ' + std::string(name);
    opening.rowFound = isDistrictRow(kind, matchText);
    const bool regional = kind == DistrictKind::RegionalDistrict;
    const std::string_view unsetName = regional ? kNoDistrictName : kNoMunicipalityName;
    // The unset pair is the no-district code together with the kind's own unset name, so for a
    // municipality the name must be kNoMunicipalityName.
    const bool unset = code == kNoDistrictCode && name == unsetName;

    if (opening.rowFound) {
        opening.listText = matchText;
        opening.mode = ChoiceMode::List;
    } else if (unset) {
        opening.mode = ChoiceMode::List;
    } else {
        // A district that is not on the list can only be kept by hand.
        opening.mode = ChoiceMode::Manual;
    }

    if (regional) {
        // The municipality fields take the header too, so that switching the kind alone keeps
        // the code and name.
        opening.regionalDistrictCode = std::string(code);
        opening.regionalDistrictName = std::string(name);
        opening.municipalityCode = std::string(code);
        // When nothing is chosen, the municipality name shows its own unset text rather than the
        // regional one.
        opening.municipalityName =
            unset && !opening.rowFound ? std::string(kNoMunicipalityName) : std::string(name);
    } else {
        opening.municipalityCode = std::string(code);
        opening.municipalityName = std::string(name);
        // Only the regional name is filled here; the regional code keeps the value the struct
        // starts with.
        if (unset && !opening.rowFound)
            opening.regionalDistrictName = std::string(kNoDistrictName);
    }
    return opening;
}

DistrictOpening openDistrictChoice(const CollectionHeader &header) {
    return openDistrictChoice(header.kind(), header.code, header.name);
}

CodeAndName splitListText(DistrictKind kind, std::string_view listText) {
    const ReferenceList list = listOf(kind);
    return {std::string(codeOfRow(list, listText)), std::string(nameOfRow(list, listText))};
}

bool canConfirmDistrict(DistrictKind kind, ChoiceMode mode, std::string_view listText,
                        std::string_view code, std::string_view name) {
    if (mode == ChoiceMode::Manual)
        return !code.empty() && !name.empty();
    // In list mode only the list text counts, and the code and name are ignored.
    return isDistrictRow(kind, listText);
}

DistrictConfirmation confirmDistrict(const CollectionHeader &header, DistrictKind kind,
                                     std::string code, std::string name) {
    // Only the code and name are compared, not the kind, so switching the kind alone with the same
    // code and name gives false.
    const bool changed = header.code != code || header.name != name;
    return {kind, std::move(code), std::move(name), changed};
}

void apply(CollectionDocument &document, const DistrictConfirmation &confirmation) {
    // The document marks a new code or name unsaved by itself.
    document.setDistrict(confirmation.kind, confirmation.code, confirmation.name);
}

} // namespace drovan
