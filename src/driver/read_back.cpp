#include "driver/read_back.h"

#include <utility>

#include "driver/fatal_error.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_versions.h"
#include "mapinfo/map_versions_set.h"
#include "driver/map_files.h"

namespace w3x {

namespace {

// The versions the run goes on with: the converters after this entry
// consult them.
class KeptMapVersions {
public:
    KeptMapVersions() = default;
    KeptMapVersions(const KeptMapVersions&) = delete;
    KeptMapVersions& operator=(const KeptMapVersions&) = delete;
    ~KeptMapVersions() { setMapVersions(game_, editor_); }

private:
    std::int32_t game_ = mapGameVersion();
    std::int32_t editor_ = mapEditorVersion();
};

}  // namespace

void requireReadsBack(const std::string& written, const std::function<void(CStreamReader&)>& convert) {
    const KeptMapVersions kept;
    setMapVersions(0, kEditorVersion126);
    CStreamReader stream(written);
    try {
        convert(stream);
    } catch (const FatalError&) {
        // Whatever the reader found, the fault is in what was written.
        corruptMapError();
    }
    if (stream.contentsView() != written) corruptMapError();
}

EntryReadBack readBackBy(std::function<void(CStreamReader&)> convert) {
    return [convert = std::move(convert)](const std::string& written) { requireReadsBack(written, convert); };
}

EntryReadBack readBackOf(const MapFileRow& row) { return readBackBy(row.readBack); }

EntryReadBack readBackOf(MapFileKind kind) { return readBackOf(mapFileRow(kind)); }

}  // namespace w3x
