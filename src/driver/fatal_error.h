#pragma once

// The one way a run stops on a condition the tool expects: a message for the
// user. fatalError does not return. It throws a FatalError, which is not a
// standard exception, so that everything the run holds is released on the
// way out (the archive is closed, a half-converted copy deleted) before the
// run's entry prints the message, runs "pause" and ends with status 0. A fuzz
// target or a test catches FatalError to observe the message instead.

#include <cstdint>
#include <string>
#include <string_view>

namespace w3x {

class FatalError {
public:
    explicit FatalError(std::string message) : message_(std::move(message)) {}

    // The whole console line, in Windows-1251 bytes, without the line end.
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

[[noreturn]] void fatalError(std::string_view message);

// The message, " Номер ошибки: " and the system error code in decimal, on one line.
[[noreturn]] void fatalErrorWithCode(std::string_view message, std::uint32_t code);

// "Произошла непредвиденная ошибка, возможно карта изначально была повреждена!",
// the message for a map whose data cannot be what it claims to be.
[[noreturn]] void corruptMapError();

}  // namespace w3x
