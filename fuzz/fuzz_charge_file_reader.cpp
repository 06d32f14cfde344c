// The charge file reader on any bytes. Besides the sanitizers, it checks what must hold for every
// file: reading in small pieces gives what one read gives; the total is the sum of the rows; at
// most five layout messages, then only the closing ones; and once a load has been saved and
// loaded back, saving and loading again changes nothing.
#include "chargefile/ChargeFileReader.h"
#include "chargefile/ChargeFileWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace drovan;

namespace {

void require(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Hands out at most `step` bytes a read.
class PieceSource final : public ByteSource {
public:
    PieceSource(std::string_view bytes, std::size_t step) : bytes_(bytes), step_(step) {}
    std::optional<std::size_t> read(char *buffer, std::size_t size) override {
        const std::size_t count = std::min({size, step_, bytes_.size() - position_});
        std::copy_n(bytes_.data() + position_, count, buffer);
        position_ += count;
        return count;
    }

private:
    std::string_view bytes_;
    std::size_t step_;
    std::size_t position_ = 0;
};

const ChargeFileReadOptions kOptions{DistrictKind::RegionalDistrict, Date{2012, 6, 15}, {}};

ChargeFileLoad readWhole(std::string_view bytes) {
    StringByteSource source(bytes);
    return readChargeFile(source, kOptions);
}

bool sameRows(const ChargeTable &a, const ChargeTable &b) {
    if (a.rowCount() != b.rowCount())
        return false;
    for (std::size_t i = 0; i < a.rowCount(); ++i)
        if (!(a.row(i) == b.row(i)))
            return false;
    return true;
}

bool sameLoad(const ChargeFileLoad &a, const ChargeFileLoad &b) {
    return a.ok == b.ok && a.header == b.header && sameRows(a.charges, b.charges) &&
           a.total == b.total && a.messages == b.messages && a.layoutErrors == b.layoutErrors;
}

constexpr std::string_view kLayoutStart =
    "ERROR - The program found record layout problems with this charge (";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const ChargeFileLoad whole = readWhole(bytes);
    require(whole.ok, "a read from memory succeeds");

    // Pieces of 1 to 9 bytes, the size taken from the input so that every size is tried.
    const std::size_t step = size == 0 ? 1 : 1 + data[size - 1] % 9;
    PieceSource pieces(bytes, step);
    require(sameLoad(readChargeFile(pieces, kOptions), whole), "pieces read as the whole");

    CurrencySum sum;
    for (std::size_t i = 0; i < whole.charges.rowCount(); ++i)
        sum.add(whole.charges.amount(i));
    require(sum == whole.total, "the total is the sum of the rows");

    const std::size_t shown = std::min<std::size_t>(whole.layoutErrors, 5);
    const auto layoutMessages = static_cast<std::size_t>(
        std::count_if(whole.messages.begin(), whole.messages.end(),
                      [](const std::string &m) { return m.starts_with(kLayoutStart); }));
    require(layoutMessages == shown, "one layout message for each of the first five bad lines");
    require(whole.messages.size() >= shown && whole.messages.size() <= shown + 4,
            "at most four closing messages");
    for (std::size_t i = 0; i < shown; ++i)
        require(whole.messages[i].starts_with(kLayoutStart), "layout messages come first");

    // Saving keeps every row: the saved file loads without a layout problem.
    const std::string firstText = chargeFileText(whole.header, whole.charges);
    const ChargeFileLoad first = readWhole(firstText);
    require(first.charges.rowCount() == whole.charges.rowCount(), "a save loses no row");
    require(first.layoutErrors == 0, "a saved file has no layout problem");
    // Its header is complete, so the only message left is the one for a file without charges.
    require(first.messages.size() == (whole.charges.isEmpty() ? 1u : 0u),
            "a saved file loads without a message");
    require(first.header == whole.header, "a save keeps the header");

    // From then on, saving and loading is a fixed point.
    const std::string secondText = chargeFileText(first.header, first.charges);
    const ChargeFileLoad second = readWhole(secondText);
    require(sameLoad(second, first), "a second save and load changes nothing");
    require(chargeFileText(second.header, second.charges) == secondText,
            "a second save writes the same bytes");
    return 0;
}
