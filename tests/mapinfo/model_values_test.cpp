// The values every converter's model shares: the four-character id against
// the stream's own id reads and writes, the small list against std::vector,
// and the player renumbering of 24-player maps.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "driver/object_id.h"
#include "driver/small_list.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_versions.h"

namespace w3x {
namespace {

// An ObjectId must read the bytes, and leave the flags, exactly as readId
// does, wherever the data ends.
TEST(ObjectIdRead, SameBytesAndFlagsAsReadId) {
    for (const std::string& input : {std::string(""), std::string("a"), std::string("abc"), std::string("hfoo"),
                                    std::string("hfoo+"), std::string("\xff\x00\x80\x01", 4)}) {
        CStreamReader text(input);
        CStreamReader id(input);
        const std::string expected = text.readId();
        const ObjectId actual = readObjectId(id);
        EXPECT_EQ(actual.str(), expected) << input;
        EXPECT_EQ(id.eof(), text.eof()) << input;
        EXPECT_EQ(id.fail(), text.fail()) << input;
        EXPECT_EQ(id.bytesLeft(), text.bytesLeft()) << input;
    }
}

// A model id set from a text writes what writeId writes for that text: the
// first four characters, or four zero bytes for a shorter text.
TEST(ObjectIdWrite, SameBytesAsWriteId) {
    for (const std::string& text : {std::string(""), std::string("ab"), std::string("abc"), std::string("utco"),
                                   std::string("utcoX"), std::string("\0\0\0\0", 4), std::string("\xfe\x80zz")}) {
        CStreamReader fromText("");
        CStreamReader fromId("");
        fromText.resetForWriting();
        fromId.resetForWriting();
        fromText.writeId(text);
        writeObjectId(fromId, ObjectId(text));
        EXPECT_EQ(fromId.contents(), fromText.contents()) << text;
    }
}

TEST(ObjectIdText, ComparesAsFourCharacters) {
    const ObjectId id = "hfoo";
    EXPECT_EQ(id, "hfoo");
    EXPECT_EQ(id, std::string("hfoo"));
    EXPECT_NE(id, "hfo");
    EXPECT_NE(id, "hfooo");
    EXPECT_EQ(std::string(id), "hfoo");
    EXPECT_EQ(ObjectId(), std::string(4, '\0'));
}

// Every step is done to a SmallList and a std::vector alike; the two must hold
// the same records after each, across the boundary between the records held
// in place and the heap, both ways.
TEST(SmallList, BehavesAsVectorAcrossInlineBoundary) {
    using List = SmallList<int, 3>;
    List list;
    std::vector<int> expected;
    const auto same = [&](const char* step) {
        ASSERT_EQ(list.size(), expected.size()) << step;
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), expected) << step;
    };
    for (int i = 1; i <= 3; ++i) {
        list.push_back(i);
        expected.push_back(i);
    }
    same("filled in place");
    list.push_back(list[0]);  // to the heap, from one of its own records
    expected.push_back(expected[0]);
    same("spilled by push_back of its own record");
    list.resize(7);
    expected.resize(7);
    same("grown on the heap");
    list.resize(2);
    expected.resize(2);
    same("shrunk");
    list.resize(5);
    expected.resize(5);
    same("grown again: the records past the old size are zero");

    List copy = list;
    EXPECT_EQ(copy, list);
    List moved = std::move(copy);
    EXPECT_EQ(moved, list);
    EXPECT_TRUE(copy.empty());  // a moved-from list is empty
    copy = moved;
    copy[0] = 9;
    EXPECT_FALSE(copy == list);

    List small = {4, 5};
    List smallMoved = std::move(small);
    EXPECT_EQ(std::vector<int>(smallMoved.begin(), smallMoved.end()), (std::vector<int>{4, 5}));
    EXPECT_TRUE(small.empty());
    smallMoved.clear();
    smallMoved.resize(2);
    EXPECT_EQ(std::vector<int>(smallMoved.begin(), smallMoved.end()), (std::vector<int>{0, 0}));
}

struct PlayerCase {
    std::int32_t number;
    bool hasSlotIn126;
    std::int32_t number126;
};

// The rules that 24-player maps go through: which slots 1.26 keeps, and how
// player numbers are lowered (the neutral players 24 to 27 to 12 to 15).
TEST(PlayerNumbers, SlotsAndRenumbering) {
    const PlayerCase cases[] = {
        {INT_MIN, true, INT_MIN}, {-1, true, -1}, {0, true, 0},    {11, true, 11},          {12, false, 0},
        {15, false, 3},           {23, false, 11}, {24, false, 12}, {27, false, 15}, {INT_MAX, false, INT_MAX - 12},
    };
    for (const PlayerCase& c : cases) {
        EXPECT_EQ(hasPlayerSlotIn126(c.number), c.hasSlotIn126) << c.number;
        EXPECT_EQ(playerNumber126(c.number), c.number126) << c.number;
    }
}

}  // namespace
}  // namespace w3x
