#pragma once

#include "document/CollectionDocument.h"

#include <string>
#include <string_view>

namespace drovan {

// What a status label's look says: nothing to note, an error (the window shows it red), or a
// warning (yellow). The window maps each to its colour.
enum class LabelState { Normal, Error, Warning };

// What one status label shows: its state and the hint that appears when the mouse rests on it.
// A normal label has no hint.
struct LabelLook {
    LabelState state = LabelState::Normal;
    std::string hint;
    bool showHint = false;
    friend bool operator==(const LabelLook &, const LabelLook &) = default;
};

enum class CodeNameCase { Consistent, Mismatch, NameNotOnList, CodeNotOnList, NeitherOnList };

// The looks of Label_Code_Text, Label_Code, Label_Name_Text and Label_Name.
struct CodeNameVerdict {
    CodeNameCase outcome = CodeNameCase::Consistent;
    LabelLook codeText;
    LabelLook code;
    LabelLook nameText;
    LabelLook name;
    friend bool operator==(const CodeNameVerdict &, const CodeNameVerdict &) = default;
};

// Compares the trimmed code and name with the trimmed codes and names of the kind's list. It only
// informs: a header that is not on the list may be a new district and is never refused.
CodeNameVerdict checkCodeAndName(DistrictKind kind, std::string_view code, std::string_view name);
CodeNameVerdict checkCodeAndName(const CollectionHeader &header);

} // namespace drovan
