#include "reference/FolioDisplayCache.h"

#include "document/Text.h"
#include "reference/Folio.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace drovan {
namespace {

constexpr std::size_t kFolioDigits = 18;
constexpr std::string_view kProbeUpper = "ABCDEFGHIJKLMNOPQR";
constexpr std::string_view kProbeLower = "abcdefghijklmnopqr";
static_assert(kProbeUpper.size() == kFolioDigits && kProbeLower.size() == kFolioDigits);

// Codes of up to three bytes (all the reader passes) packed with their length; longer codes are
// not cached. A junk file cannot grow the cache beyond this many codes.
constexpr std::size_t kMaxCachedCodes = 4096;

bool packCode(std::string_view code, std::uint32_t &key) {
    if (code.size() > 3)
        return false;
    key = static_cast<std::uint32_t>(code.size()) << 24;
    for (std::size_t i = 0; i < code.size(); ++i)
        key |= static_cast<std::uint32_t>(static_cast<unsigned char>(code[i])) << (8 * i);
    return true;
}

} // namespace

const FolioDisplayCache::Layout *FolioDisplayCache::layoutOf(std::string_view jurisdictionCode) {
    std::uint32_t key = 0;
    if (!packCode(jurisdictionCode, key))
        return nullptr;
    Recent &recent = recent_[(key ^ (key >> 8) ^ (key >> 16)) % recent_.size()];
    if (recent.layout != nullptr && recent.key == key)
        return recent.layout;
    if (const auto found = layouts_.find(key); found != layouts_.end()) {
        recent = Recent{key, &found->second};
        return recent.layout;
    }
    if (unlearnable_.contains(key) || layouts_.size() + unlearnable_.size() >= kMaxCachedCodes)
        return nullptr;

    const std::string upper = FolioDisplay(jurisdictionCode, kProbeUpper);
    const std::string lower = FolioDisplay(jurisdictionCode, kProbeLower);
    Layout layout;
    bool learnt = upper.size() == lower.size() && upper.size() <= Layout::kMaxSize;
    for (std::size_t i = 0; learnt && i < upper.size(); ++i) {
        layout.literal[i] = upper[i];
        layout.digit[i] = -1;
        if (upper[i] == lower[i])
            continue;
        const std::size_t index = kProbeUpper.find(upper[i]);
        learnt = index != std::string_view::npos && lower[i] == kProbeLower[index];
        layout.digit[i] = static_cast<std::int8_t>(index);
    }
    if (!learnt) {
        unlearnable_.emplace(key, true);
        return nullptr;
    }
    layout.size = upper.size();
    for (std::size_t i = 0; i < layout.size; ++i) {
        if (layout.digit[i] < 0 && layout.literal[i] == '.') {
            layout.hasThreeDecimals = layout.size - i - 1 >= 3;
            break;
        }
    }
    std::size_t digitPositions = 0;
    bool literalDigit = false;
    for (std::size_t i = 0; i < layout.size; ++i) {
        if (layout.digit[i] >= 0) {
            layout.digitBits |= std::uint32_t{1} << i;
            ++digitPositions;
        } else {
            literalDigit = literalDigit || isDigit(layout.literal[i]);
        }
    }
    layout.canMatch = layout.hasThreeDecimals && !literalDigit && digitPositions <= kFolioDigits;
    // Map nodes stay put, so the remembered pointers stay valid as the map grows.
    recent = Recent{key, &layouts_.emplace(key, layout).first->second};
    return recent.layout;
}

bool FolioDisplayCache::isDisplayForm(std::string_view jurisdictionCode, std::string_view folio) {
    const Layout *layout = layoutOf(jurisdictionCode);
    if (layout == nullptr || folio.size() != layout->size)
        return false;
    // Completion changes a text without a full stop, or with fewer than three characters after
    // its first one; a text that matches the layout below has the layout's full stops.
    if (!layout->hasThreeDecimals)
        return false;
    std::size_t digitPositions = 0;
    for (std::size_t i = 0; i < layout->size; ++i) {
        if (layout->digit[i] < 0) {
            // A pattern character must not be a digit, or keeping the digits would take it too.
            if (folio[i] != layout->literal[i] || isDigit(folio[i]))
                return false;
        } else {
            if (!isDigit(folio[i]))
                return false;
            ++digitPositions;
        }
    }
    // The digit positions must take the last padded digits in order, which is what a layout of
    // FolioDisplay does; eighteen at most.
    return digitPositions <= kFolioDigits;
}

bool FolioDisplayCache::isDisplayFormPadded(std::string_view jurisdictionCode,
                                            std::string_view folio) {
#if defined(__SSE2__)
    static_assert(Layout::kMaxSize == 32);
    const Layout *layout = layoutOf(jurisdictionCode);
    if (layout == nullptr || folio.size() != layout->size || !layout->canMatch)
        return false;
    // The rule of isDisplayForm, every position at once: digit positions hold digits, and the
    // others their pattern character, which is no digit.
    const auto bitsOf = [](__m128i low, __m128i high) {
        return static_cast<std::uint32_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(low))) |
               static_cast<std::uint32_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(high)))
                   << 16;
    };
    const auto digitsOf = [](__m128i v) {
        const __m128i fromZero = _mm_sub_epi8(v, _mm_set1_epi8('0'));
        return _mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero);
    };
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(folio.data()));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(folio.data() + 16));
    const __m128i literalLow =
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(layout->literal.data()));
    const __m128i literalHigh =
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(layout->literal.data() + 16));
    const std::uint32_t inside =
        layout->size == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << layout->size) - 1;
    const std::uint32_t digits = bitsOf(digitsOf(low), digitsOf(high)) & inside;
    const std::uint32_t same =
        bitsOf(_mm_cmpeq_epi8(low, literalLow), _mm_cmpeq_epi8(high, literalHigh));
    return digits == layout->digitBits && ((same | digits) & inside) == inside;
#else
    return isDisplayForm(jurisdictionCode, folio);
#endif
}

void FolioDisplayCache::display(std::string_view jurisdictionCode, std::string_view folioDigits,
                                std::string &out) {
    const Layout *layout = layoutOf(jurisdictionCode);
    if (layout == nullptr) {
        out = FolioDisplay(jurisdictionCode, folioDigits);
        return;
    }
    // The digits filled on the left with zeros to eighteen, keeping the last eighteen.
    const std::string_view digits = trimView(folioDigits);
    const std::size_t kept = digits.size() < kFolioDigits ? digits.size() : kFolioDigits;
    const std::string_view tail = digits.substr(digits.size() - kept);
    const std::size_t zeros = kFolioDigits - kept;
    out.resize(layout->size);
    for (std::size_t i = 0; i < layout->size; ++i) {
        const int index = layout->digit[i];
        if (index < 0)
            out[i] = layout->literal[i];
        else
            out[i] = static_cast<std::size_t>(index) < zeros
                         ? '0'
                         : tail[static_cast<std::size_t>(index) - zeros];
    }
}

} // namespace drovan
