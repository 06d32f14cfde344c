#pragma once

#include "chargefile/ByteStream.h"
#include "document/ChargeTable.h"
#include "document/CollectionDocument.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace drovan {

// Receives every line the writer writes, without its line end (the submission wizard keeps
// them for the e-mail body).
using ChargeFileLineCallback = std::function<void(std::string_view line)>;

// Sees the file as it is written, a large chunk at a time, without a call per line: the
// submission wizard keeps the bytes for its listing and its memo.
class ChargeFileWatcher {
public:
    virtual ~ChargeFileWatcher() = default;
    // `bytes` have just been accepted by the sink; `lineEnds` are the offsets in them just after
    // each line's CR LF, in order. Chunks always end at a line end.
    virtual void written(std::string_view bytes, const std::vector<std::size_t> &lineEnds) = 0;
    // Every byte of the file has been accepted; not called when a write failed.
    virtual void complete() {}
};

// Writes the charge file of a header and its charges: six header lines, one data line per row in
// table order, four trailer lines, each ended by CR LF. Rows are read by index, so the table's
// current row does not move. Returns false as soon as the sink refuses a write (or memory runs
// out); what was written before that stays in the sink.
[[nodiscard]] bool writeChargeFile(ByteSink &sink, const CollectionHeader &header,
                                   const ChargeTable &charges,
                                   const ChargeFileLineCallback &onLine = {},
                                   ChargeFileWatcher *watcher = nullptr);

// At least the size of the file writeChargeFile writes, found without writing it.
std::size_t chargeFileSizeBound(const CollectionHeader &header, const ChargeTable &charges);

// The same bytes as a string; empty only if memory ran out.
std::string chargeFileText(const CollectionHeader &header, const ChargeTable &charges,
                           const ChargeFileLineCallback &onLine = {});

} // namespace drovan
