#pragma once

// A readable description of a binary map file, one kind of value a line:
//
//   # a comment runs to the end of the line
//   int 25 -1 0x80000004     signed or hexadecimal 32-bit integers
//   float 3000 0.5 -0        32-bit floats
//   floatbits 0x7fc00001     32-bit floats given as bit patterns
//   byte 255 0x1a            single bytes
//   id W3do sloc "\0\0\0\0"  four-byte identifiers
//   text "Map name" ""       texts, each followed by its zero byte
//   raw "no zero" 41 42      bytes as they are: quoted text or hex pairs
//
// Quoted values know the escapes \n \r \t \0 \\ \" and \xHH. A line may hold
// any number of values of its kind.

#include <stdexcept>
#include <string>
#include <string_view>

namespace w3x::mapbuilder {

class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes that `description` describes; throws DescriptionError with the
// line number on anything it cannot read.
std::string encodeDescription(std::string_view description);

}  // namespace w3x::mapbuilder
