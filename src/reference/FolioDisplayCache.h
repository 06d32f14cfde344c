#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace drovan {

// FolioDisplay for a million lines. Each jurisdiction's layout is learnt once by asking
// FolioDisplay itself to lay out two sets of distinct placeholder characters (it puts any
// character into a digit position): a position that shows the same character both times is a
// pattern character, any other one shows which of the eighteen padded digits it takes.
class FolioDisplayCache {
public:
    // The same text as FolioDisplay(jurisdictionCode, folioDigits), into `out`.
    void display(std::string_view jurisdictionCode, std::string_view folioDigits, std::string &out);

    // True when a folio field already is its own display form: completing it to three decimals,
    // keeping its digits and laying them out again would give the same text. Saved files hold
    // nothing else, so a load can keep such a field as it is.
    bool isDisplayForm(std::string_view jurisdictionCode, std::string_view folio);
    // The same, for a folio whose bytes may be read up to 32 past its start (a line in the
    // reader's padded buffer): all its characters are looked at in one go.
    bool isDisplayFormPadded(std::string_view jurisdictionCode, std::string_view folio);

private:
    struct Layout {
        static constexpr std::size_t kMaxSize = 32;
        std::size_t size = 0;
        std::array<char, kMaxSize> literal{};
        std::array<std::int8_t, kMaxSize> digit{}; // -1 for a pattern character
        // Whether a text of this layout has a full stop with three characters after the first
        // one: digit positions hold digits, so its first full stop is the layout's.
        bool hasThreeDecimals = false;
        // Whether a text can be a display form of this layout at all, and which positions
        // take digits, one bit each.
        bool canMatch = false;
        std::uint32_t digitBits = 0;
    };
    // A layout, or none when FolioDisplay's answer did not fit the learning scheme.
    const Layout *layoutOf(std::string_view jurisdictionCode);

    std::unordered_map<std::uint32_t, Layout> layouts_;
    std::unordered_map<std::uint32_t, bool> unlearnable_;
    // The codes seen lately, so that most lines need no hashing.
    struct Recent {
        std::uint32_t key = 0;
        const Layout *layout = nullptr;
    };
    std::array<Recent, 64> recent_{};
};

} // namespace drovan
