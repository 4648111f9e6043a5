#pragma once

// The two conversions a run makes. Plain: `w3x126 MAP`, the files 1.26's
// editor needs to open the map, read in the layouts of the editors up to
// 1.32. Full: `w3x126 --full MAP`, also the files 1.26 needs to play it, and
// every file in the layouts of the 1.31.0 and the 1.33 to 2.0 editors too.
// A reader that takes more layouts under the full conversion is told which
// one reads with it; the table of map files (map_files.h) names each file's
// converter under both.

namespace w3x {

enum class Conversion { Plain, Full };

}  // namespace w3x
