#pragma once

// The checks that keep a damaged map file from reaching a writer. A reader
// trusts a complete file, but a count never sizes a list unless the bytes left
// in the file could hold that many records, and a reader that ran past the end
// of its data stops the run instead of writing values it never read.
//
// Beside them, the two halves of the counted list most map file lists are:
// readCountedList checks the count as it reads it, writeCountedList writes
// the size of the list it is given.
//
// Every check stops the run through fatalError. The general message is
// "Произошла непредвиденная ошибка, возможно карта изначально была повреждена!";
// the trigger reader has messages of its own for running out of data.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "driver/messages.h"
#include "driver/stream_reader.h"

namespace w3x {

// Reads a record count. It stops the run with overrunMessage when the count
// itself could not be read whole (the data had already run out, or ran out
// inside it), and with the general message when it is negative or larger
// than the bytes left can hold at minRecordBytes bytes a record.
std::int32_t readRecordCount(CStreamReader& stream, std::size_t minRecordBytes);
std::int32_t readRecordCount(CStreamReader& stream, std::size_t minRecordBytes,
                             std::string_view overrunMessage);

// The same test for a count that was read earlier: negative, or more records
// than the bytes left can hold, stops the run with the general message.
void requireRecordsFit(CStreamReader& stream, std::int32_t count, std::size_t minRecordBytes);

// Stops the run with `message` when any read so far failed to deliver its
// bytes (the failed flag is set). A final text that merely lacks its zero
// byte was delivered whole and passes.
void requireCompleteRead(CStreamReader& stream);
void requireCompleteRead(CStreamReader& stream, std::string_view message);

// A counted list, the shape most map file lists have: an int32 count, then
// that many records. The count is read and checked as readRecordCount does,
// the list is sized from it, and readRecord(record) fills each element in
// file order. Returns the count, which some models keep as read. The list is
// a std::vector or any list with the same clear, resize and iteration.
template <class List, class ReadRecord>
std::int32_t readCountedList(CStreamReader& stream, std::size_t minRecordBytes, List& list,
                             ReadRecord&& readRecord,
                             std::string_view overrunMessage = messages::kUnexpectedFailure.view()) {
    const std::int32_t count = readRecordCount(stream, minRecordBytes, overrunMessage);
    list.clear();
    list.resize(static_cast<std::size_t>(count));
    for (typename List::value_type& record : list) readRecord(record);
    return count;
}

// The writer's side of a counted list: the list's size as an int32, then
// writeRecord(record) for each element in order. A list read from a file
// never holds more records than an int32 counts.
template <class List, class WriteRecord>
void writeCountedList(CStreamReader& stream, const List& list, WriteRecord&& writeRecord) {
    assert(list.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
    stream.writeInt(static_cast<std::int32_t>(list.size()));
    for (const typename List::value_type& record : list) writeRecord(record);
}

}  // namespace w3x
