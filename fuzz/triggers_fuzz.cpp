// war3map.wtg through the trigger converter, with small fixed catalogues in
// which functions take 0, 1, 2 or 3 parameters and some names exist only in
// the 1.32 one. The first byte chooses the versions (editor below and above
// the 24-player threshold among them).
//
// The output converts to itself as a map of 1.26 would: with the 1.26
// catalogue as both catalogues, it reads to its last byte and converts to
// the same bytes. A function that 1.26 does not know was replaced by a note
// ("\nTrigger: <trigger>\nFunction: <name>"), which the reader takes as a
// function without parameters; every other name in it must be one the 1.26
// catalogue knows, or the second conversion turns it into a note and the
// bytes differ.
//
// Before that, the output goes through the read-back a run gives it, under
// the first conversion's catalogues: converted once more, it gives the same
// bytes.
//
// The first conversion takes the layouts of the full conversion, which add
// 1.31.0's marker to the plain run's. The plain converter runs on the same
// file too: it must refuse that marker as an unknown version and do exactly
// what the full conversion's does (the same bytes or the same message) on
// every other file.

#include <sstream>
#include <string>
#include <vector>

#include "driver/messages.h"
#include "fuzz_support.h"
#include "triggers/catalogue.h"
#include "triggers/catalogue_set.h"
#include "triggers/triggers.h"

namespace {

constexpr const char kCatalogue126[] =
    "[TriggerTypes]\ninteger=0\nunit=0\n"
    "[TriggerParams]\nPlayer00=0,player\nPlayer11=0,player\nColor01=0,color\n"
    "[TriggerEvents]\nMapInitializationEvent=0,nothing\nTimer=0,real\n"
    "[TriggerActions]\nIfThenElseMultiple=0,nothing\nCreate=0,integer,unitcode,player\nSet=0,a,b\n"
    "[TriggerCalls]\nGetUnit=0,0,unit\nGetLoc=0,0,location,unit\nGetId=0,0,integer,player\n";
constexpr const char kOnlyIn132[] =
    "[TriggerTypes]\nframehandle=1\n"
    "[TriggerParams]\nOriginFrame=1,originframetype\n"
    "[TriggerActions]\nBlzAction=1,unit,integer\n"
    "[TriggerCalls]\nBlzCall=1,0,integer,unit\n";

w3x::TriggerCatalogue parse(const std::string& text) {
    std::istringstream input(text);
    return w3x::parseTriggerData(input);
}

const w3x::TriggerCatalogue& catalogue126() {
    static const w3x::TriggerCatalogue catalogue = parse(kCatalogue126);
    return catalogue;
}

const w3x::TriggerCatalogue& catalogue132() {
    static const w3x::TriggerCatalogue catalogue = parse(std::string(kCatalogue126) + kOnlyIn132);
    return catalogue;
}

// The classic reader after the magic and the version, which must be 7.
void readConverted(w3x::CStreamReader& stream) {
    stream.skip(4);
    if (stream.readInt() != w3x::kWtgVersion7) w3x::fuzz::violated("the converted file is not format version 7");
    w3x::readClassicTriggers(stream, w3x::kWtgVersion7);
}

void convertWithNewerEditors(w3x::CStreamReader& stream) {
    w3x::convertTriggersAccepting(stream, w3x::Conversion::Full);
}

// What the plain converter did with a file against what the full
// conversion's did.
void comparePlain(const std::string& file, const w3x::fuzz::Outcome& plain, const w3x::fuzz::Outcome& full) {
    using namespace w3x::fuzz;
    // Magic, then the marker 0x80000001.
    if (file.size() >= 8 && file.compare(4, 4, "\x01\x00\x00\x80", 4) == 0) {
        if (plain.converted || plain.message != w3x::messages::kWtgUnknownVersion.view()) {
            violated("the plain converter does not refuse 1.31.0's marker");
        }
    } else if (plain.converted != full.converted || plain.output != full.output || plain.message != full.message) {
        violated("the full conversion's layouts change what the plain converter does with this file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace w3x::fuzz;
    w3x::setCatalogues(catalogue132(), catalogue126());
    const std::string file = takeVersionsAndFile(data, size);
    // The plain converter first, so that the trigger model is the full
    // conversion's.
    const Outcome plain = convertOnce(file, w3x::convertTriggers);
    const Outcome first = convertOnce(file, convertWithNewerEditors);
    comparePlain(file, plain, first);
    if (!first.converted) return 0;
    requireOutput(first);

    // The run's own read-back, with the catalogues of the first conversion:
    // it must take the output as written, notes and all.
    setVersionsOf126Map();
    requireFixedPoint(first.output, w3x::reconvertWrittenTriggers);

    w3x::setCatalogues(catalogue126(), catalogue126());
    setVersionsOf126Map();
    requireReadsExactly(first.output, readConverted);
    requireFixedPoint(first.output, w3x::convertTriggers);
    return 0;
}
