/*
 * Decides how a district code and name relate to the regional district or municipality reference
 * list, and which look and message each caption and value label gets. One pass over the list finds
 * whether each trimmed value is present and what it pairs with. Those two findings choose one of
 * five outcomes. Labels not set for an outcome keep their defaults.
 */
#include "reference/CodeNameCheck.h"

#include "document/Text.h"
#include "reference/ReferenceLists.h"

namespace drovan {
namespace {

// The wordings differ between cases and kinds ("Regional Code", "Municipal", "match with"); each
// is kept as users have always seen it.
struct Messages {
    std::string_view codeMismatch;   // A
    std::string_view nameMismatch;   // B
    std::string_view nameNotOnList;  // C
    std::string_view codeNotOnList;  // D
    std::string_view pleaseSelect;   // E
    std::string_view notOnValidList; // F
};

constexpr Messages kRegionalDistrictMessages{
    "ERROR: The Regional District Code does NOT match with the Regional District Name!",
    "ERROR: The Regional District Name does NOT match with the Regional District Code!",
    "CAUTION: The Regional Name does NOT match the Code!",
    "ERROR: The Regional Code does NOT match the Regional Name!",
    "Please Select the Regional District",
    "Note: This Regional District is not on the valid list. If this is a new Regional District "
    "this may be OK. Please verify that the Regional District is OK.",
};

constexpr Messages kMunicipalityMessages{
    "ERROR: The Municipality Code does NOT match with the Municipality Name!",
    "ERROR: The Municipality Name does NOT match with the Municipality Code!",
    "CAUTION: The Municipal Name does NOT match the Code!",
    "ERROR: The Municipal Code does NOT match the Municipal Name!",
    "Please Select the Municipality",
    "Note: This Municipality is not on the valid list. If this is a new Municipality this may be "
    "OK. Please verify that the Municipality is OK.",
};

LabelLook hinted(LabelState state, std::string_view message) {
    return {state, std::string(message), true};
}

// Caption and value labels share one look, except for an empty value: only the value label
// then asks for a selection.
void setPair(LabelLook &caption, LabelLook &value, LabelState state, std::string_view message) {
    caption = hinted(state, message);
    value = hinted(state, message);
}

// When both values are missing from the list, an empty value is shown as an error asking for a
// selection, with a bare error caption. A filled value gets a warning that it may be new.
void setNotOnList(LabelLook &caption, LabelLook &value, bool empty, const Messages &messages) {
    if (empty) {
        caption = {LabelState::Error, {}, false};
        value = hinted(LabelState::Error, messages.pleaseSelect);
    } else {
        setPair(caption, value, LabelState::Warning, messages.notOnValidList);
    }
}

} // namespace

CodeNameVerdict checkCodeAndName(DistrictKind kind, std::string_view code, std::string_view name) {
    const std::string_view wantedCode = trimView(code);
    const std::string_view wantedName = trimView(name);
    const ReferenceList list = kind == DistrictKind::RegionalDistrict
                                   ? ReferenceList::RegionalDistrict
                                   : ReferenceList::Municipality;
    const Messages &messages =
        kind == DistrictKind::RegionalDistrict ? kRegionalDistrictMessages : kMunicipalityMessages;

    bool codeFound = false;
    bool nameFound = false;
    std::string_view nameOfCode;
    std::string_view codeOfName;
    // Comparisons are exact after trimming. When a code or name appears on several rows, the last
    // such row gives its partner.
    for (std::string_view row : rows(list)) {
        if (trimView(row).empty())
            continue;
        const std::string_view rowCode = trimView(codeOfRow(list, row));
        const std::string_view rowName = trimView(nameOfRow(list, row));
        if (rowCode == wantedCode) {
            codeFound = true;
            nameOfCode = rowName;
        }
        if (rowName == wantedName) {
            nameFound = true;
            codeOfName = rowCode;
        }
    }

    CodeNameVerdict verdict;
    // Example: the list has ("01","Alpha") and ("02","Beta"), with code "01" and name "Beta". Both
    // are found, but codeOfName is "02", so the outcome is Mismatch and all four labels show
    // errors.
    if (codeFound && nameFound) {
        if (codeOfName == wantedCode && nameOfCode == wantedName) {
            verdict.outcome = CodeNameCase::Consistent;
        } else {
            verdict.outcome = CodeNameCase::Mismatch;
            setPair(verdict.codeText, verdict.code, LabelState::Error, messages.codeMismatch);
            setPair(verdict.nameText, verdict.name, LabelState::Error, messages.nameMismatch);
        }
    } else if (codeFound) {
        verdict.outcome = CodeNameCase::NameNotOnList;
        setPair(verdict.nameText, verdict.name, LabelState::Warning, messages.nameNotOnList);
    } else if (nameFound) {
        verdict.outcome = CodeNameCase::CodeNotOnList;
        setPair(verdict.codeText, verdict.code, LabelState::Error, messages.codeNotOnList);
    } else {
        verdict.outcome = CodeNameCase::NeitherOnList;
        setNotOnList(verdict.codeText, verdict.code, wantedCode.empty(), messages);
        setNotOnList(verdict.nameText, verdict.name, wantedName.empty(), messages);
    }
    return verdict;
}

// Reads the kind, code and name from the header, and checks them as above.
CodeNameVerdict checkCodeAndName(const CollectionHeader &header) {
    return checkCodeAndName(header.kind(), header.code, header.name);
}

} // namespace drovan
