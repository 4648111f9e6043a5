#pragma once

// The one way a run stops on a condition the tool expects: a message for the
// user. fatalError does not return. It throws a FatalError, which is not a
// standard exception, so that everything the run holds is released on the
// way out (the archive is closed, a half-converted copy deleted) before the
// run's entry prints the message, runs "pause" and ends with status 0. A fuzz
// target or a test catches FatalError to observe the message instead.
//
// A failure also has a kind, for the callers that treat some failures apart
// from the rest: they test the kind, never the message's text. Most failures
// are of the general kind; a kind is given where someone tests it.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace w3x {

enum class FailureKind {
    // Every failure nobody tells apart: a damaged map, an archive or an entry
    // that cannot be opened, a failed copy, and the rest.
    General,
    // A trigger catalogue (TriggerData_JNGP_*.txt) cannot be opened: --check
    // --full ends with an exit status of its own for it.
    Catalogue,
    // The trigger file calls a function the 1.32 catalogue does not have: the
    // survey records it as what the run would stop on.
    FunctionNotInCatalogue,
};

class FatalError {
public:
    explicit FatalError(std::string message, FailureKind kind = FailureKind::General)
        : message_(std::move(message)), kind_(kind) {}

    // The whole console line, in Windows-1251 bytes, without the line end.
    const std::string& message() const { return message_; }
    FailureKind kind() const { return kind_; }

private:
    std::string message_;
    FailureKind kind_;
};

[[noreturn]] void fatalError(std::string_view message, FailureKind kind = FailureKind::General);

// The message, " Номер ошибки: " and the system error code in decimal, on one line.
[[noreturn]] void fatalErrorWithCode(std::string_view message, std::uint32_t code);

// "Произошла непредвиденная ошибка, возможно карта изначально была повреждена!",
// the message for a map whose data cannot be what it claims to be.
[[noreturn]] void corruptMapError();

}  // namespace w3x
