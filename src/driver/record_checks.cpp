/*
 * Stops the run on a failed read or an impossible count, with every count ending in the same test,
 * requireRecordsFit.
 */
#include "driver/record_checks.h"

#include "driver/fatal_error.h"
#include "driver/messages.h"

namespace w3x {

void requireRecordsFit(CStreamReader& stream, std::int32_t count, std::size_t minRecordBytes) {
    if (count < 0) corruptMapError();
    // Dividing avoids the overflow a product could have: 10 bytes left at 4 a record allow 2, so 3
    // stops the run.
    if (minRecordBytes > 0 && static_cast<std::size_t>(count) > stream.bytesLeft() / minRecordBytes) {
        corruptMapError();
    }
}

std::int32_t readRecordCount(CStreamReader& stream, std::size_t minRecordBytes,
                             std::string_view overrunMessage) {
    const std::int32_t count = stream.readInt();
    // Comes before the range test, so that a cut-off count gets overrunMessage, not the general
    // one.
    if (stream.fail()) fatalError(overrunMessage);
    requireRecordsFit(stream, count, minRecordBytes);
    return count;
}

std::int32_t readRecordCount(CStreamReader& stream, std::size_t minRecordBytes) {
    return readRecordCount(stream, minRecordBytes, messages::kUnexpectedFailure);
}

void requireCompleteRead(CStreamReader& stream, std::string_view message) {
    if (stream.fail()) fatalError(message);
}

void requireCompleteRead(CStreamReader& stream) {
    requireCompleteRead(stream, messages::kUnexpectedFailure);
}

}  // namespace w3x
