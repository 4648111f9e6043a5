// war3map.wtg through the trigger converter, with small fixed catalogues in
// which functions take 0, 1, 2 or 3 parameters and some names exist only in
// the 1.32 one. The first byte chooses the versions (editor below and above
// the 24-player threshold among them).

#include <sstream>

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

void installCatalogues() {
    static const bool installed = [] {
        std::istringstream for126(kCatalogue126);
        std::istringstream for132(std::string(kCatalogue126) + kOnlyIn132);
        w3x::setCatalogues(w3x::parseTriggerData(for132), w3x::parseTriggerData(for126));
        return true;
    }();
    (void)installed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    installCatalogues();
    w3x::fuzz::convertQuietly(w3x::fuzz::takeVersionsAndFile(data, size), w3x::convertTriggers);
    return 0;
}
