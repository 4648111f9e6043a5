#pragma once

// war3map.wct, the custom script text of a map: one text for the map as a
// whole, with a comment, and one text per trigger. Written in the classic
// layout, version 1.
//
// Classic layout (version v, 0 or 1):
//
//   version v
//   headerComment text, headerTextSize int32        v 1 only
//   headerText text                                 v 1, if headerTextSize
//   entry count; each: size int32, text if size is not 0
//
// Newer layout of the 1.32 editor:
//
//   marker 0x80000004, sub-version s (0 or 1)
//   headerComment, headerTextSize, headerText       s 1 only, as above
//   one entry per trigger of war3map.wtg that is not a comment, with no
//   count in front: the count and the comment flags come from the trigger
//   model, which the trigger converter filled just before
//
// The size fields are never compared with their texts: a text runs to its
// zero byte and the size is written back as read.

#include <cstdint>
#include <string>
#include <vector>

#include "driver/stream_reader.h"

namespace w3x {

struct CustomTextEntry {
    std::int32_t size = 0;  // 0: the trigger has no custom text
    std::string text;
};

struct CustomTextModel {
    std::string headerComment;
    std::int32_t headerTextSize = 0;
    std::string headerText;  // only when headerTextSize is not 0
    std::vector<CustomTextEntry> entries;
};

// The one custom text model of a run.
CustomTextModel& customTextModel();

// Reads either layout into customTextModel(); the newer layout takes its
// entries from triggerModel().
void readCustomTextTriggers(CStreamReader& stream);
// Writes customTextModel() in the classic layout, version 1.
void writeCustomTextTriggers(CStreamReader& stream);

// The converter of war3map.wct; runs after the trigger converter.
void convertCustomTextTriggers(CStreamReader& stream);

}  // namespace w3x
