#pragma once

// Bytes shown as hex, and where two byte strings differ, readably: both
// lengths, the first differing offset, and up to eight bytes of each side
// from there. Shared by the tests (bytes_match.h) and the fuzz targets, so it
// needs nothing but the standard library.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

namespace w3x::testing {

// Bytes as hexadecimal pairs in groups of four (one int32 or id each), so
// that a difference in an expected layout shows where it is.
inline std::string hex(const std::string& bytes) {
    std::string out;
    char pair[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0) out += ' ';
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
        out += pair;
    }
    return out;
}

// Up to eight bytes from `at` as hex pairs, or "(end)" past the last byte.
inline std::string hexAround(const std::string& bytes, std::size_t at) {
    std::string out;
    char pair[4];
    const std::size_t end = std::min(bytes.size(), at + 8);
    for (std::size_t i = at; i < end; ++i) {
        std::snprintf(pair, sizeof pair, "%02x ", static_cast<unsigned char>(bytes[i]));
        out += pair;
    }
    return out.empty() ? "(end)" : out;
}

// Empty when the strings are equal.
inline std::string describeDifference(const std::string& actual, const std::string& expected) {
    if (actual == expected) return {};
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return "lengths " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at byte " + std::to_string(at) + ": actual " + hexAround(actual, at) +
           "| expected " + hexAround(expected, at);
}

}  // namespace w3x::testing
