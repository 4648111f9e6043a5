#pragma once

// Which conversion takes a map file, by the version its header states: each
// converter folder answers it for its own files, beside its reader, and the
// check report prints what they answer.

namespace w3x {

enum class FileVerdict {
    ReadBy126,        // 1.26 reads the file as it is: no conversion needs to change it
    ConvertedByRun,   // the plain run (and so the full conversion) converts it
    ConvertedByFull,  // only the full conversion converts it
    TakenByNeither,   // no conversion reads it: a version no reader knows
};

}  // namespace w3x
