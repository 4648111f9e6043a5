/*
 * Keeps the map's two published versions as state local to this unit: setMapVersions replaces both
 * together, and the getters return the latest values.
 */
#include "mapinfo/map_versions.h"

#include "mapinfo/map_versions_set.h"

namespace w3x {

namespace {
std::int32_t gameVersion = 0;
std::int32_t editorVersion = 0;
}  // namespace

std::int32_t mapGameVersion() { return gameVersion; }
std::int32_t mapEditorVersion() { return editorVersion; }

void setMapVersions(std::int32_t newGameVersion, std::int32_t newEditorVersion) {
    gameVersion = newGameVersion;
    editorVersion = newEditorVersion;
}

}  // namespace w3x
