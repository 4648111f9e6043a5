// The check report's survey over a map whose one entry is the input. The
// survey reads versions and headers itself before it hands a file to a
// converter's reader, and scans trigger files for the converter's notes; any
// bytes must end in a survey or in one of the tool's messages. Either way the
// survey must leave the converters' models empty, their storage freed, as it
// promises, and every
// finding of a survey must make a report line.
//
// Input: the first byte chooses the entry (see kEntries), the low bit of the
// second whether the catalogues count as loaded; the rest is the entry. The
// other entries are the smallest 1.26 files, and ability object data of
// format 3 without objects, for a skin file to pair with.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>

#include "check/check_report.h"
#include "check/map_survey.h"
#include "driver/fatal_error.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_info.h"
#include "mapinfo/unit_object_data.h"
#include "placement/doodads.h"
#include "placement/units.h"
#include "sounds/sounds.h"
#include "terrain/terrain.h"
#include "triggers/catalogue_set.h"
#include "triggers/trigger_model.h"

namespace {

constexpr std::array<const char*, 12> kEntries = {
    "war3map.w3i", "war3map.wtg", "war3map.wct", "war3mapUnits.doo", "war3map.doo",     "war3map.w3c",
    "war3map.w3u", "war3map.w3s", "war3map.j",   "war3map.w3a",      "war3mapSkin.w3a", "war3map.w3e",
};

std::string bytesOf(void (*write)(w3x::CStreamReader&)) {
    w3x::CStreamReader stream("");
    stream.resetForWriting();
    write(stream);
    return stream.contents();
}

// The smallest 1.26 file of each entry the survey reads first.
std::map<std::string, std::string> minimalEntries() {
    std::map<std::string, std::string> entries;
    entries["war3map.w3i"] = bytesOf([](w3x::CStreamReader& s) {
        s.writeInt(25); s.writeInt(1); s.writeInt(6059);
        for (int i = 0; i < 4; ++i) s.writeString("");
        for (int i = 0; i < 8 + 4 + 3; ++i) s.writeInt(0);
        s.writeByte('L');
        s.writeInt(-1);
        for (int i = 0; i < 4; ++i) s.writeString("");
        s.writeInt(0);
        for (int i = 0; i < 4; ++i) s.writeString("");
        for (int i = 0; i < 4 + 1 + 1; ++i) s.writeInt(0);  // fog, colour, weather
        s.writeString("");
        s.writeByte(0); s.writeInt(-1);
        for (int i = 0; i < 6; ++i) s.writeInt(0);  // players .. random item tables
    });
    entries["war3map.wtg"] = bytesOf([](w3x::CStreamReader& s) {
        s.writeId("WTG!"); s.writeInt(7); s.writeInt(0); s.writeInt(2); s.writeInt(0); s.writeInt(0);
    });
    entries["war3map.wct"] = bytesOf([](w3x::CStreamReader& s) {
        s.writeInt(1); s.writeString(""); s.writeInt(0); s.writeInt(0);
    });
    entries["war3mapUnits.doo"] = bytesOf([](w3x::CStreamReader& s) {
        s.writeId("W3do"); s.writeInt(8); s.writeInt(11); s.writeInt(0);
    });
    entries["war3map.doo"] = bytesOf([](w3x::CStreamReader& s) {
        s.writeId("W3do"); s.writeInt(8); s.writeInt(11); s.writeInt(0); s.writeInt(0); s.writeInt(0);
    });
    entries["war3map.j"] = "function main takes nothing returns nothing\nendfunction\n";
    // Abilities of format 3 without objects: the partner of a skin file,
    // which the survey merges as the full conversion does.
    entries["war3map.w3a"] = bytesOf([](w3x::CStreamReader& s) {
        s.writeInt(3); s.writeInt(0); s.writeInt(0);
    });
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Set on the first input, once every other file's statics exist.
    static const bool cataloguesSet = [] {
        w3x::setCatalogues({{"DoNothing", 0}, {"BlzDoNothingNew", 0}}, {{"DoNothing", 0}});
        return true;
    }();
    if (size < 2 || !cataloguesSet) return 0;
    std::map<std::string, std::string> entries = minimalEntries();
    entries[kEntries[data[0] % kEntries.size()]] = std::string(reinterpret_cast<const char*>(data + 2), size - 2);
    const bool catalogues = (data[1] & 1) != 0;

    const w3x::MapEntries source{
        [&](const std::string& name) { return entries.count(name) != 0; },
        [&](const std::string& name) -> std::optional<std::string> {
            const auto found = entries.find(name);
            if (found == entries.end()) return std::nullopt;
            return found->second;
        },
    };
    w3x::MapSurvey survey;
    bool stopped = false;
    try {
        survey = w3x::surveyEntries(source, catalogues);
    } catch (const w3x::FatalError&) {
        stopped = true;
    }
    // Storage too: a model that kept its lists' storage would hold it through
    // the full conversion that follows a survey.
    if (w3x::mapInfo.players.capacity() != 0 || w3x::triggerModel().triggers.capacity() != 0 ||
        w3x::triggerModel().disabledEntries.capacity() != 0 || w3x::unitModel().units.capacity() != 0 ||
        w3x::doodadModel().doodads.capacity() != 0 || w3x::soundModel().sounds.capacity() != 0 ||
        w3x::unitObjectData.customObjects.capacity() != 0 || w3x::terrainModel().corners.capacity() != 0 ||
        w3x::terrainModel().groundTilesets.capacity() != 0) {
        std::fputs("the survey left a converter's model filled\n", stderr);
        std::abort();
    }
    if (stopped) return 0;
    for (const w3x::Finding& finding : w3x::findingsOf(survey)) {
        if (finding.text.empty() || w3x::reportLine(finding).front() != '[') {
            std::fputs("a finding without its text or tag\n", stderr);
            std::abort();
        }
    }
    return 0;
}
