#include "sounds/sounds.h"

#include <cstddef>

#include "driver/fatal_error.h"
#include "driver/record_checks.h"
#include "driver/value_sizes.h"

namespace w3x {

namespace {

// The count follows the format version.
constexpr std::size_t kCountOffset = kIntBytes;

// Fields 1-20: three texts, seven int32s and ten floats.
constexpr std::size_t kMinCommonBytes = 3 * kMinTextBytes + 7 * kIntBytes + 10 * kFloatBytes;
// Fields 21-32: nine texts and three int32s.
constexpr std::size_t kMinTailBytes = 9 * kMinTextBytes + 3 * kIntBytes;
// Field 33.
constexpr std::size_t kVersion3FieldBytes = kIntBytes;

SoundModel model;

bool knownFormatVersion(std::int32_t version) {
    return version == kSoundFormatV1 || version == kSoundFormatV2 || version == kSoundFormatV3;
}

std::size_t minSoundBytes(std::int32_t version) {
    std::size_t bytes = kMinCommonBytes;
    if (version >= kSoundFormatV2) bytes += kMinTailBytes;
    if (version >= kSoundFormatV3) bytes += kVersion3FieldBytes;
    return bytes;
}

void readCommonFields(CStreamReader& stream, SoundRecord& s) {
    s.name = stream.readString();
    s.filePath = stream.readString();
    s.eaxEffect = stream.readString();
    s.flags = stream.readInt();
    s.fadeInRate = stream.readInt();
    s.fadeOutRate = stream.readInt();
    s.volume = stream.readInt();
    s.pitch = stream.readFloat();
    s.pitchVariance = stream.readFloat();
    s.priority = stream.readInt();
    s.channel = stream.readInt();
    s.minDistance = stream.readFloat();
    s.maxDistance = stream.readFloat();
    s.distanceCutoff = stream.readFloat();
    s.coneInsideAngle = stream.readFloat();
    s.coneOutsideAngle = stream.readFloat();
    s.coneOutsideVolume = stream.readInt();
    s.coneOrientationX = stream.readFloat();
    s.coneOrientationY = stream.readFloat();
    s.coneOrientationZ = stream.readFloat();
}

void writeCommonFields(CStreamReader& stream, const SoundRecord& s) {
    stream.writeString(s.name);
    stream.writeString(s.filePath);
    stream.writeString(s.eaxEffect);
    stream.writeInt(s.flags);
    stream.writeInt(s.fadeInRate);
    stream.writeInt(s.fadeOutRate);
    stream.writeInt(s.volume);
    stream.writeFloat(s.pitch);
    stream.writeFloat(s.pitchVariance);
    stream.writeInt(s.priority);
    stream.writeInt(s.channel);
    stream.writeFloat(s.minDistance);
    stream.writeFloat(s.maxDistance);
    stream.writeFloat(s.distanceCutoff);
    stream.writeFloat(s.coneInsideAngle);
    stream.writeFloat(s.coneOutsideAngle);
    stream.writeInt(s.coneOutsideVolume);
    stream.writeFloat(s.coneOrientationX);
    stream.writeFloat(s.coneOrientationY);
    stream.writeFloat(s.coneOrientationZ);
}

// Fields 27 and 28 in the IntFirst order: an int32 and, when it is not 0, a
// text of its own, then field 28, a text.
void readFields27And28IntFirst(CStreamReader& stream, SoundTail& t) {
    t.unknownInt = stream.readInt();
    if (t.unknownInt != 0) t.unknownIntText = stream.readString();
    t.unknownText = stream.readString();
}

// Fields 27 and 28 in the TextFirst order: a text, then an int32.
void readFields27And28TextFirst(CStreamReader& stream, SoundTail& t) {
    t.unknownText = stream.readString();
    t.unknownInt = stream.readInt();
}

void readTail(CStreamReader& stream, SoundTail& t, SoundTailOrder order) {
    t.nameAgain = stream.readString();
    t.label = stream.readString();
    t.filePathAgain = stream.readString();
    t.dialogueTextKey = stream.readInt();
    t.unknown25 = stream.readString();
    t.dialogueSpeakerNameKey = stream.readInt();
    if (order == SoundTailOrder::IntFirst) {
        readFields27And28IntFirst(stream, t);
    } else {
        readFields27And28TextFirst(stream, t);
    }
    t.unknown29 = stream.readString();
    t.facialAnimationLabel = stream.readString();
    t.facialAnimationGroupLabel = stream.readString();
    t.facialAnimationSetFilePath = stream.readString();
}

void readSound(CStreamReader& stream, SoundRecord& s, std::int32_t version, SoundTailOrder order) {
    readCommonFields(stream, s);
    if (version >= kSoundFormatV2) readTail(stream, s.tail, order);
    if (version >= kSoundFormatV3) s.tail.unknown33 = stream.readInt();
}

// Reads the count and the records from kCountOffset on.
void readSoundList(CStreamReader& stream, SoundTailOrder order, SoundModel& sounds) {
    sounds.tailOrder = order;
    readCountedList(stream, minSoundBytes(sounds.formatVersion), sounds.sounds,
                    [&](SoundRecord& s) { readSound(stream, s, sounds.formatVersion, order); });
}

// Every read delivered its bytes, the last text its zero byte included, and
// nothing is left over.
bool endsExactlyAtEnd(CStreamReader& stream) { return !stream.fail() && !stream.eof() && stream.bytesLeft() == 0; }

// Fields 21 and 23 repeat the name and the file path in every real file (and
// War3Net rejects a file where the name differs). An order that misreads a
// tail's length starts the next record in the wrong place, and that record's
// repeats then do not match, even when the misread happens to end at the end
// of the file.
bool repeatsMatch(const std::vector<SoundRecord>& sounds) {
    for (const SoundRecord& s : sounds) {
        if (s.tail.nameAgain != s.name || s.tail.filePathAgain != s.filePath) return false;
    }
    return true;
}

// The tails read by this order are the file's.
bool readsWhole(CStreamReader& stream, const SoundModel& sounds) {
    return endsExactlyAtEnd(stream) && repeatsMatch(sounds.sounds);
}

void rewindToCount(CStreamReader& stream) { stream.rewindTo(kCountOffset); }

}  // namespace

const SoundModel& soundModel() { return model; }

std::int32_t soundListVersion(CStreamReader& stream) { return stream.readInt(); }

FileVerdict soundListVerdict(std::int32_t version) {
    if (version == kSoundFormatV1) return FileVerdict::ReadBy126;
    return knownFormatVersion(version) ? FileVerdict::ConvertedByFull : FileVerdict::TakenByNeither;
}

SoundModel parseSounds(CStreamReader& stream) {
    SoundModel sounds;
    sounds.formatVersion = soundListVersion(stream);
    if (stream.fail() || !knownFormatVersion(sounds.formatVersion)) corruptMapError();

    readSoundList(stream, SoundTailOrder::IntFirst, sounds);
    if (sounds.formatVersion == kSoundFormatV1) {
        requireCompleteRead(stream);
        return sounds;
    }
    // With tails other than the usual one, a wrong order misreads a record's
    // length, so the record boundaries that follow come out wrong: the file
    // does not end where the last record does, or a record's repeats differ.
    if (readsWhole(stream, sounds)) return sounds;
    rewindToCount(stream);
    readSoundList(stream, SoundTailOrder::TextFirst, sounds);
    if (!readsWhole(stream, sounds)) corruptMapError();
    return sounds;
}

void readSounds(CStreamReader& stream) {
    model = SoundModel{};
    model = parseSounds(stream);
}

void writeSounds(CStreamReader& stream) {
    stream.resetForWriting();
    stream.writeInt(kSoundFormatV1);
    writeCountedList(stream, model.sounds, [&](const SoundRecord& s) { writeCommonFields(stream, s); });
}

void convertSounds(CStreamReader& stream) {
    readSounds(stream);
    writeSounds(stream);
    // Written: nothing reads the model again in this run.
    model = SoundModel{};
}

bool isBuiltIn132AssetPath(std::string_view path) {
    constexpr std::string_view kExtension = ".flac";
    if (path.size() < kExtension.size()) return false;
    const std::string_view ending = path.substr(path.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        char c = ending[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i]) return false;
    }
    return path.find('/') != std::string_view::npos && path.find('\\') == std::string_view::npos;
}

}  // namespace w3x
