#pragma once

// The last look at a converted entry before it is stored: its bytes are read
// once more, as 1.26 reads them, by the tool's own reader of the layout it
// wrote. They must read to their last byte into the model they were written
// from, and the surest sign of that is the converter itself: run on its own
// output with the versions of a 1.26 map (which a converted map's information
// file publishes), it must accept the bytes and write them again unchanged. A
// writer whose bytes do not read back (a size that does not fit its record, a
// count the records do not follow) stops the run with the general message,
// and nothing is stored.

#include <functional>
#include <string>

#include "driver/map_file_kind.h"

namespace w3x {

class CStreamReader;
struct MapFileRow;

// A check of an entry's new bytes, run before they are stored; it stops the
// run when they do not read back. Empty: the entry is stored unchecked.
using EntryReadBack = std::function<void(const std::string& written)>;

// `convert`, run on `written` at the versions of a 1.26 map, writes `written`
// again; otherwise the run stops with the general message. The map versions
// are left as they were.
void requireReadsBack(const std::string& written, const std::function<void(CStreamReader&)>& convert);

// The read-back that requireReadsBack makes of `convert`.
EntryReadBack readBackBy(std::function<void(CStreamReader&)> convert);

// The read-back of a map file's converters (its row's readBack, map_files.h).
EntryReadBack readBackOf(const MapFileRow& row);
EntryReadBack readBackOf(MapFileKind kind);

}  // namespace w3x
