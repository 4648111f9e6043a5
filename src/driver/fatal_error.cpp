#include "driver/fatal_error.h"

#include "driver/messages.h"

namespace w3x {

void fatalError(std::string_view message, FailureKind kind) { throw FatalError(std::string(message), kind); }

void fatalErrorWithCode(std::string_view message, std::uint32_t code) {
    std::string line(message);
    line += messages::kErrorNumber.view();
    line += std::to_string(code);
    throw FatalError(std::move(line));
}

void corruptMapError() { fatalError(messages::kUnexpectedFailure); }

}  // namespace w3x
