#pragma once

#include "chargefile/ByteStream.h"
#include "document/ChargeTable.h"
#include "document/CollectionDocument.h"
#include "document/FilePath.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drovan {

// What a recovery copy keeps of a collection with unsaved changes: enough to open it again as it
// was after a crash. The texts are kept as bytes, whatever they hold (header texts in
// Windows-1252, the status text and the path in UTF-8).
struct RecoveryCopy {
    CollectionHeader header;
    ChargeTable charges;
    std::string statusText;
    std::optional<FilePath> workingFile;
    // When the collection last changed, in milliseconds since 1970-01-01 UTC.
    std::int64_t lastChangedMs = 0;
};

// The format's version; a reader refuses copies of a later version rather than guess at them.
inline constexpr std::uint32_t kRecoveryCopyVersion = 1;

// Writes a copy: a magic line, the version, the fields with their lengths, the rows, and a
// checksum over all of it, so that a copy cut short or damaged on disk is told from a sound one.
// The bytes reach the sink in large pieces as they are made. False as soon as the sink refuses a
// write (or memory runs out).
[[nodiscard]] bool writeRecoveryCopy(ByteSink &sink, const RecoveryCopy &copy);

// The same bytes as a string; empty only if memory ran out.
std::string recoveryCopyBytes(const RecoveryCopy &copy);

enum class RecoveryReadError {
    None,
    // Not a recovery copy at all (another file, or empty).
    NotACopy,
    // Written by a later version of the program.
    LaterVersion,
    // Ends before its last byte: the write was cut short.
    Truncated,
    // The checksum or a length does not agree with the bytes.
    Damaged,
};

struct RecoveryRead {
    RecoveryReadError error = RecoveryReadError::None;
    // Set exactly when there is no error.
    std::optional<RecoveryCopy> copy;
};

// Reads the bytes of a copy. Never trusts a length before checking it against what is left, so
// damaged bytes cost no more memory than the bytes themselves.
RecoveryRead readRecoveryCopy(std::string_view bytes);

} // namespace drovan
