#include "driver/file_verdict.h"

#include "driver/fatal_error.h"
#include "driver/messages.h"

namespace w3x {

void requireConversionTakes(FileVerdict verdict, Conversion conversion) {
    switch (verdict) {
        case FileVerdict::ReadBy126:
        case FileVerdict::ConvertedByRun:
            return;
        case FileVerdict::ConvertedByFull:
            if (conversion == Conversion::Full) return;
            fatalError(messages::kMapTooNew);
        case FileVerdict::TakenByNeither:
            break;
    }
    corruptMapError();
}

}  // namespace w3x
