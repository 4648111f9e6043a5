/*
 * Sorts the arguments in one pass by exact, case-sensitive comparison, reporting no errors;
 * repeating an option changes nothing.
 */
#include "driver/options.h"

#include <string_view>

namespace w3x {

Options parseOptions(int argc, char** argv) {
    Options options;
    // Starts past the program's name; with no further arguments mapPath stays empty.
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help") {
            options.help = true;
        } else if (word == "--version") {
            options.version = true;
        } else if (word == "--no-pause") {
            options.noPause = true;
        } else if (word == "--full") {
            options.full = true;
        } else if (word == "--check") {
            options.check = true;
        } else if (!options.mapPath) {
            // A mistyped option lands here too: "--ful a.w3x" makes "--ful" the map and drops
            // a.w3x.
            options.mapPath = std::string(word);
        }
    }
    return options;
}

}  // namespace w3x
