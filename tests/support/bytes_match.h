#pragma once

// A GoogleTest check that two byte strings are equal, which says where they
// differ when they are not (byte_difference.h).

#include <gtest/gtest.h>

#include <string>

#include "support/byte_difference.h"

namespace w3x::testing {

inline ::testing::AssertionResult bytesMatch(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describeDifference(actual, expected);
}

}  // namespace w3x::testing
