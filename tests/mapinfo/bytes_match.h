#pragma once

// Compares two byte strings and, when they differ, says where: the first
// differing offset with a few bytes of each side in hex, and both lengths.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace w3x::testing {

inline std::string hexAround(const std::string& bytes, std::size_t at) {
    std::string out;
    char buf[4];
    const std::size_t end = std::min(bytes.size(), at + 8);
    for (std::size_t i = at; i < end; ++i) {
        std::snprintf(buf, sizeof buf, "%02x ", static_cast<unsigned char>(bytes[i]));
        out += buf;
    }
    return out.empty() ? "(end)" : out;
}

inline ::testing::AssertionResult bytesMatch(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "lengths " << actual.size() << " and " << expected.size()
                                         << ", first difference at byte " << at << ": actual " << hexAround(actual, at)
                                         << "| expected " << hexAround(expected, at);
}

}  // namespace w3x::testing
