// The recovery copy reader on any bytes: a copy left by a crash may be cut short or damaged, and
// start-up must refuse it without a crash or a huge allocation. A copy it accepts is one the
// writer could have made: written again, it reads back the same, and from then on its bytes are
// a fixed point.
#include "chargefile/RecoveryCopy.h"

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

bool sameCopy(const RecoveryCopy &a, const RecoveryCopy &b) {
    if (!(a.header == b.header) || a.statusText != b.statusText || a.workingFile != b.workingFile ||
        a.lastChangedMs != b.lastChangedMs || a.charges.rowCount() != b.charges.rowCount() ||
        a.charges.currentRow() != b.charges.currentRow())
        return false;
    for (std::size_t i = 0; i < a.charges.rowCount(); ++i)
        if (!(a.charges.row(i) == b.charges.row(i)))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const RecoveryRead read = readRecoveryCopy(bytes);
    require(read.copy.has_value() == (read.error == RecoveryReadError::None),
            "a copy exactly when there is no error");
    if (!read.copy)
        return 0;
    const std::string written = recoveryCopyBytes(*read.copy);
    const RecoveryRead again = readRecoveryCopy(written);
    require(again.copy.has_value(), "a written copy reads back");
    require(sameCopy(*again.copy, *read.copy), "a written copy reads back the same");
    require(recoveryCopyBytes(*again.copy) == written, "writing again gives the same bytes");
    return 0;
}
