#pragma once

// The one place where whatever stops a step of the tool becomes its console
// line: the run's conversion and the check report both go through it.

#include <exception>

#include "driver/console.h"
#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/platform.h"

namespace w3x {

// Runs `step` and turns whatever stops it into its console line, given to
// `print`: the message of a failure the tool expects, the general message
// for a standard exception. An interruption ends the process, with
// everything the step held released. False when the step was stopped.
template <typename Step>
bool reportingFailures(Step&& step, const LinePrinter& print = printLine) {
    try {
        step();
        return true;
    } catch (const FatalError& error) {
        print(error.message());
    } catch (const std::exception&) {
        print(messages::kUnexpectedFailure);
    } catch (const platform::Interrupted&) {
        platform::exitInterrupted();
    }
    return false;
}

}  // namespace w3x
