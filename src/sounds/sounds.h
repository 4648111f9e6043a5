#pragma once

// war3map.w3s: the map's sound definitions, which the World Editor reads (the
// game makes its sounds from the map script). Little-endian, no padding:
//
//   int32  format version: 1, 2 or 3
//   int32  sound count, then the sound records back to back
//
// Sound record, fields 1-20 (the whole record in format version 1):
//
//   text   name (the script variable, gg_snd_...), file path, EAX effect
//   int32  flags (0x1 looping, 0x2 3D, 0x4 stop out of range, 0x8 music,
//          0x10 unnamed), fade-in rate, fade-out rate, volume (-1 default)
//   float  pitch, pitch variance (0x4F800000 = 2^32 marks the default)
//   int32  priority, channel (-1 default)
//   float  min distance, max distance, distance cutoff,
//          cone inside angle, cone outside angle
//   int32  cone outside volume (-1 default)
//   float  cone orientation x, y, z
//
// Format version 2 appends a tail to every record (fields 21-32):
//
//   text   name again, sound label, file path again
//   int32  dialogue text key (-1 none)
//   text   unknown
//   int32  dialogue speaker name key (-1 none)
//   ...    an int32 and a text, in an order that the public descriptions
//          disagree on (SoundTailOrder)
//   text   unknown, facial animation label, facial animation group label,
//          facial animation set file path
//
// Format version 3 appends one more int32 (field 33, 1 in every file seen).
//
// 1.26 reads format version 1 only. Every record is written as fields 1-20,
// copied exactly (texts as raw bytes, floats as bit patterns); the label, the
// dialogue and facial animation fields and field 33 are dropped. A version 1
// file comes out byte for byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/file_verdict.h"
#include "driver/stream_reader.h"

namespace w3x {

// The sound list's archive entry.
inline constexpr std::string_view kSoundListEntry = "war3map.w3s";

// Every editor up to 1.31; the only format version 1.26 reads.
inline constexpr std::int32_t kSoundFormatV1 = 1;
// Game version 1.32.0: the label, dialogue and facial animation tail.
inline constexpr std::int32_t kSoundFormatV2 = 2;
// Game version 1.32.6: one more int32 at the end of every record.
inline constexpr std::int32_t kSoundFormatV3 = 3;

// Where fields 27 and 28 of the tail differ. Both orders read the tail that
// every real file has (-1, "", -1, 0, "", "", "", "", "") to the same bytes;
// they part only on other values.
enum class SoundTailOrder {
    // Field 27 an int32, followed by one more text when it is not 0; field 28
    // a text. War3Net's order, and HiveWE's until late 2023.
    IntFirst,
    // Field 27 a text, field 28 an int32. HiveWE's order since late 2023.
    TextFirst,
};

// Fields 21-33: read so that the record boundaries are right, never written.
struct SoundTail {
    std::string nameAgain;                     // 21: equal to the name in every real file
    std::string label;                         // 22: set on the sounds that use a built-in 1.32 asset
    std::string filePathAgain;                 // 23: equal to the file path in every real file
    std::int32_t dialogueTextKey = -1;         // 24: TRIGSTR number
    std::string unknown25;                     // 25
    std::int32_t dialogueSpeakerNameKey = -1;  // 26: TRIGSTR number
    // 27 and 28, in the order SoundModel::tailOrder says.
    std::int32_t unknownInt = 0;
    std::string unknownText;
    std::string unknownIntText;              // IntFirst only: the text after a field 27 that is not 0
    std::string unknown29;                   // 29
    std::string facialAnimationLabel;        // 30
    std::string facialAnimationGroupLabel;   // 31
    std::string facialAnimationSetFilePath;  // 32
    std::int32_t unknown33 = 0;              // 33: format version 3 only
};

struct SoundRecord {
    std::string name;
    std::string filePath;
    std::string eaxEffect;
    std::int32_t flags = 0;
    std::int32_t fadeInRate = 0;
    std::int32_t fadeOutRate = 0;
    std::int32_t volume = -1;
    float pitch = 0.0f;
    float pitchVariance = 0.0f;
    std::int32_t priority = 0;
    std::int32_t channel = -1;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float distanceCutoff = 0.0f;
    float coneInsideAngle = 0.0f;
    float coneOutsideAngle = 0.0f;
    std::int32_t coneOutsideVolume = -1;
    float coneOrientationX = 0.0f;
    float coneOrientationY = 0.0f;
    float coneOrientationZ = 0.0f;
    SoundTail tail;  // format versions 2 and 3
};

// The file's model for the run: filled by readSounds, written by writeSounds,
// and emptied by convertSounds once written.
struct SoundModel {
    std::int32_t formatVersion = 0;                       // as read
    SoundTailOrder tailOrder = SoundTailOrder::IntFirst;  // the order that read the tails
    std::vector<SoundRecord> sounds;
};

const SoundModel& soundModel();

// The format version of the file in `stream`, its first int32.
std::int32_t soundListVersion(CStreamReader& stream);

// Which conversion takes a file of `version`: 1 1.26 reads; 2 and 3 the full
// conversion writes as 1; any other no reader knows.
FileVerdict soundListVerdict(std::int32_t version);

// The file in `stream`; the model of the run is not touched. A version 2 or 3
// file is read
// with the IntFirst order and, when that runs out of data, does not end
// exactly at the end of the file or gives a record whose fields 21 and 23 do
// not repeat its name and file path, again from the start with the TextFirst
// order. Bytes after the last record of a version 1 file are ignored, as in
// the other map files. An unknown format version, a count that is negative or
// that the bytes left cannot hold, a file that ends inside a record, or a
// version 2 or 3 file that neither order reads whole stops the run with the
// general message.
SoundModel parseSounds(CStreamReader& stream);

// Replaces the model by parseSounds (emptied first, so that a file that stops
// the run leaves no model behind).
void readSounds(CStreamReader& stream);

// Empties the stream and writes the model as format version 1: the count and
// fields 1-20 of every sound, in order.
void writeSounds(CStreamReader& stream);

void convertSounds(CStreamReader& stream);

// Whether a sound's file path names one of the assets that 1.32 has built
// in, which 1.26 lacks: the 1.32 editor writes those with forward slashes and
// the extension .flac (Sound/Interface/QuestNew.flac), while 1.26's own
// sounds are .wav and .mp3 files under backslash paths. The test: the path
// ends in ".flac" in any letter case, holds at least one '/', and holds no
// '\'.
bool isBuiltIn132AssetPath(std::string_view path);

}  // namespace w3x
