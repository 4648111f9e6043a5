// A small Windows program made of the platform layer's calls, in the order a
// run makes them, for the tests that need a process of their own: what the
// console is given, the pause, and an interruption, which ends the process.
//
//   w3x126-platform-probe console            the copying line, then the pause
//   w3x126-platform-probe interrupt MAP DEST the copy to DEST's temporary, then
//                                            Ctrl-C, seen between two steps
//   w3x126-platform-probe cancel MAP DEST    Ctrl-C, then the copy
//
// Ctrl-C is the system's own console event (GenerateConsoleCtrlEvent), which
// the layer's handler receives on a thread of its own, as when a person
// presses the keys.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/messages.h"
#include "driver/platform.h"

namespace {

using namespace w3x;

// Waits up to five seconds for the interruption to arrive, a step at a time.
bool interruptionSeen() {
    for (int step = 0; step < 5000; ++step) {
        try {
            platform::stopIfInterrupted();
        } catch (const platform::Interrupted&) {
            return true;
        }
        Sleep(1);
    }
    return false;
}

void pressCtrlC() {
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        std::printf("GenerateConsoleCtrlEvent failed: %lu\n", GetLastError());
    }
}

int interrupt(const std::string& map, const std::string& destination) {
    platform::handleInterruptions();
    std::string temporary;
    if (const std::uint32_t code = platform::copyToTemporary(map, destination, temporary); code != 0) {
        std::printf("copy failed: %u\n", code);
        return 2;
    }
    std::printf("temporary %s\n", temporary.c_str());
    std::fflush(stdout);
    pressCtrlC();
    if (!interruptionSeen()) return 1;
    // What the run does as it unwinds from the step.
    platform::removeTemporary(temporary);
    platform::exitInterrupted();
}

int cancel(const std::string& map, const std::string& destination) {
    platform::handleInterruptions();
    pressCtrlC();
    if (!interruptionSeen()) return 1;
    std::string temporary;
    const std::uint32_t code = platform::copyToTemporary(map, destination, temporary);
    std::printf("copy %u, temporary \"%s\"\n", code, temporary.c_str());
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::string> args = platform::utf8Arguments(argc, argv);
    if (args.size() == 2 && args[1] == "console") {
        platform::setRussianLocale();
        platform::writeConsoleLine(messages::kCopying);
        platform::pause();
        platform::writeConsoleLine("after the pause");
        return 0;
    }
    if (args.size() == 4 && args[1] == "interrupt") return interrupt(args[2], args[3]);
    if (args.size() == 4 && args[1] == "cancel") return cancel(args[2], args[3]);
    std::fputs("usage: w3x126-platform-probe console | interrupt MAP DEST | cancel MAP DEST\n", stderr);
    return 64;
}
