#pragma once

// What the in-process trigger tests share: small catalogues standing in for
// the two TriggerData files, and runs of a converter that report either the
// bytes written or the message the run stopped with.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "driver/fatal_error.h"
#include "driver/stream_reader.h"
#include "mapbuilder/byte_writer.h"
#include "support/console_texts.h"
#include "support/in_process.h"
#include "triggers/catalogue_set.h"
#include "triggers/trigger_model.h"

namespace w3x::testing {

using mapbuilder::ByteWriter;

// Functions with their parameter counts as the 1.32 editor knows them, types,
// and presets. The Blz... names, the type framehandle and the presets of
// slots 12 to 23 are new in 1.32.
inline TriggerCatalogue testCatalogue132() {
    TriggerCatalogue c = {
        {"TriggerRegisterTimerEventSingle", 1}, {"DisplayTextToForce", 2}, {"IfThenElseMultiple", 0},
        {"GetForceOfPlayer", 1},   {"GetForLoopIndexA", 0},  {"BlzFrameSetVisible", 2},
        {"BlzGetFrameText", 1},    {"integer", 0},           {"real", 0},
        {"string", 0},             {"framehandle", 0},       {"FrameEventClick", 0},
    };
    char name[16];
    for (int slot = 0; slot < 24; ++slot) {
        std::snprintf(name, sizeof name, "Player%02d", slot);
        c.emplace(name, 0);
    }
    return c;
}

// The same without what 1.32 added. Its function counts are deliberately
// wrong: only the presence of a name in 1.26 matters, the number of
// parameters read always comes from 1.32.
inline TriggerCatalogue testCatalogue126() {
    TriggerCatalogue c = {
        {"TriggerRegisterTimerEventSingle", 9}, {"DisplayTextToForce", 9}, {"IfThenElseMultiple", 9},
        {"GetForceOfPlayer", 9}, {"GetForLoopIndexA", 9}, {"integer", 0},
        {"real", 0},             {"string", 0},
    };
    char name[16];
    for (int slot = 0; slot < 12; ++slot) {
        std::snprintf(name, sizeof name, "Player%02d", slot);
        c.emplace(name, 0);
        std::snprintf(name, sizeof name, "Color%02d", slot);
        c.emplace(name, 0);
        std::snprintf(name, sizeof name, "Force%02d", slot + 1);
        c.emplace(name, 0);
    }
    return c;
}

inline void installTestCatalogues() { setCatalogues(testCatalogue132(), testCatalogue126()); }

// Runs `convert` over the bytes; the bytes written, or the message of the
// stop prefixed with "stopped: ".
inline std::string runConverter(const std::function<void(CStreamReader&)>& convert, const std::string& bytes) {
    const Conversion result = convertInProcess(convert, bytes);
    return result.stopped.empty() ? result.output : "stopped: " + result.stopped;
}

inline std::string stoppedWith(const std::string& utf8Message) { return "stopped: " + win1251(utf8Message); }

inline const std::string& kGeneralFailure = kGeneralMessage;

// The trigger list that war3map.wtg left, given by each trigger's comment
// flag: what the custom text converter walks.
inline void setTriggers(const std::vector<std::int32_t>& commentFlags) {
    TriggerModel& model = triggerModel();
    model = TriggerModel{};
    for (std::int32_t flag : commentFlags) {
        Trigger trigger;
        trigger.isComment = flag;
        model.triggers.push_back(std::move(trigger));
    }
}

}  // namespace w3x::testing
