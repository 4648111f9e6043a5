#include "objects/object_data.h"

#include <cassert>
#include <cstddef>
#include <limits>
#include <utility>

#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/record_checks.h"
#include "driver/value_sizes.h"

namespace w3x {

namespace {

enum ValueType : std::int32_t {
    kIntegerValue = 0,
    kRealValue = 1,
    kUnrealValue = 2,
    kTextValue = 3,
};

// The one set layout the editors write (see object_data.h).
constexpr std::int32_t kOnlySetCount = 1;
constexpr std::int32_t kOnlySetFlag = 0;

// Smallest sizes, for the count checks. A modification: field, value type,
// the level and column where the kind has them, at least a text's zero byte
// (the other values take four), end token. An object: two ids and the
// modification count, and in format 3 the set count and flag.
std::size_t minModificationBytes(ObjectDataKind kind) {
    return kIdBytes + kIntBytes + (hasLevelAndColumn(kind) ? 2 * kIntBytes : 0) + kMinTextBytes +
           kIdBytes;
}

std::size_t minObjectBytes(std::int32_t formatVersion) {
    return 2 * kIdBytes + kIntBytes + (formatVersion == kObjectDataFormat3 ? 2 * kIntBytes : 0);
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

// The read position, counted from the first byte of the data.
std::size_t position(CStreamReader& stream, std::size_t size) { return size - stream.bytesLeft(); }

// One modification, walked over: only the value type decides its size.
void skipModification(CStreamReader& stream, ObjectDataKind kind, std::string& scratch) {
    stream.skip(kIdBytes);  // field
    const std::int32_t valueType = stream.readInt();
    if (stream.fail()) corruptMapError();
    if (hasLevelAndColumn(kind)) stream.skip(2 * kIntBytes);
    switch (valueType) {
        case kIntegerValue:
        case kRealValue:
        case kUnrealValue:
            stream.skip(kIntBytes);
            break;
        case kTextValue:
            stream.readString(scratch);
            break;
        default:
            corruptMapError();
    }
    stream.skip(kIdBytes);  // end token
}

// The modifications of one object: the count, then the records, kept as the
// bytes they are.
void readModifications(CStreamReader& stream, std::string_view data, ObjectDataKind kind,
                       ObjectDataObject& object, std::string& scratch) {
    object.modificationCount = readRecordCount(stream, minModificationBytes(kind));
    const std::size_t start = position(stream, data.size());
    for (std::int32_t i = 0; i < object.modificationCount; ++i) skipModification(stream, kind, scratch);
    requireCompleteRead(stream);
    object.modifications.assign(data.substr(start, position(stream, data.size()) - start));
}

// Format 3's set count and set flag, between the ids and the modifications.
void readSetHeader(CStreamReader& stream, ObjectDataObject& object) {
    object.setCount = stream.readInt();
    if (object.setCount != kOnlySetCount) corruptMapError();
    object.setFlag = stream.readInt();
    if (object.setFlag != kOnlySetFlag) corruptMapError();
}

void readObject(CStreamReader& stream, std::string_view data, std::int32_t formatVersion, ObjectDataKind kind,
                ObjectDataObject& object, std::string& scratch) {
    object.baseId = stream.readId();
    object.newId = stream.readId();
    if (formatVersion == kObjectDataFormat3) readSetHeader(stream, object);
    readModifications(stream, data, kind, object, scratch);
}

void writeObject(CStreamReader& stream, const ObjectDataObject& object) {
    stream.writeId(object.baseId);
    stream.writeId(object.newId);
    stream.writeInt(object.modificationCount);
    // The records as read: the bytes go straight into the stream's buffer.
    stream.writeBytes(object.modifications);
}

void readTable(CStreamReader& stream, std::string_view data, std::int32_t formatVersion, ObjectDataKind kind,
               std::vector<ObjectDataObject>& table) {
    std::string scratch;
    readCountedList(stream, minObjectBytes(formatVersion), table, [&](ObjectDataObject& object) {
        readObject(stream, data, formatVersion, kind, object, scratch);
    });
}

void writeTable(CStreamReader& stream, const std::vector<ObjectDataObject>& table) {
    stream.writeInt(static_cast<std::int32_t>(table.size()));
    for (const ObjectDataObject& object : table) writeObject(stream, object);
}

// One table of the skin file into the same table of the main file.
void mergeTable(std::vector<ObjectDataObject>& main, const std::vector<ObjectDataObject>& skin) {
    if (main.size() != skin.size()) corruptMapError();
    for (std::size_t i = 0; i < main.size(); ++i) {
        ObjectDataObject& object = main[i];
        const ObjectDataObject& skinObject = skin[i];
        if (object.baseId != skinObject.baseId || object.newId != skinObject.newId) corruptMapError();
        // Each count is at most a file's size over the smallest record, so
        // the sum of two is far from the int32 limit.
        assert(object.modificationCount <= std::numeric_limits<std::int32_t>::max() - skinObject.modificationCount);
        object.modificationCount += skinObject.modificationCount;
        object.modifications += skinObject.modifications;
    }
}

}  // namespace

std::optional<ObjectDataKind> objectDataKindOf(std::string_view entryName) {
    for (const ObjectDataEntryPair& pair : kObjectDataEntryPairs) {
        if (equalIgnoringCase(entryName, pair.mainEntry) || equalIgnoringCase(entryName, pair.skinEntry)) {
            return pair.kind;
        }
    }
    return std::nullopt;
}

bool hasLevelAndColumn(ObjectDataKind kind) {
    return kind == ObjectDataKind::Doodads || kind == ObjectDataKind::Abilities || kind == ObjectDataKind::Upgrades;
}

ObjectDataFormatCheck objectDataFormatCheck(std::int32_t format, bool fullConversion) {
    if (format == kObjectDataFormat1 || format == kObjectDataFormat2) return ObjectDataFormatCheck::Taken;
    if (format == kObjectDataFormat3) {
        return fullConversion ? ObjectDataFormatCheck::Taken : ObjectDataFormatCheck::StopsPlainRun;
    }
    return ObjectDataFormatCheck::Unknown;
}

void requireObjectDataFormat(std::int32_t format, bool fullConversion) {
    switch (objectDataFormatCheck(format, fullConversion)) {
        case ObjectDataFormatCheck::Taken:
            return;
        case ObjectDataFormatCheck::StopsPlainRun:
            fatalError(messages::kMapTooNew);
        case ObjectDataFormatCheck::Unknown:
            corruptMapError();
    }
}

ObjectDataStep objectDataStepFor(bool mainPresent, std::int32_t mainFormat, bool skinPresent) {
    if (!mainPresent) return skinPresent ? ObjectDataStep::StopLoneSkinFile : ObjectDataStep::LeaveAsIs;
    if (skinPresent || mainFormat == kObjectDataFormat3) return ObjectDataStep::ConvertToFormat2;
    return ObjectDataStep::LeaveAsIs;
}

void stopForLoneSkinFile() { corruptMapError(); }

ObjectDataFile readObjectData(CStreamReader& stream, ObjectDataKind kind) {
    // The records' bytes are taken from the data as the walk passes them.
    const std::string_view data = stream.contentsView();
    ObjectDataFile file;
    file.formatVersion = stream.readInt();
    if (stream.fail()) corruptMapError();
    if (file.formatVersion != kObjectDataFormat2 && file.formatVersion != kObjectDataFormat3) corruptMapError();
    readTable(stream, data, file.formatVersion, kind, file.originalObjects);
    readTable(stream, data, file.formatVersion, kind, file.customObjects);
    requireCompleteRead(stream);
    return file;
}

void mergeSkinObjectData(ObjectDataFile& main, const ObjectDataFile& skin) {
    mergeTable(main.originalObjects, skin.originalObjects);
    mergeTable(main.customObjects, skin.customObjects);
}

void writeObjectDataFormat2(CStreamReader& stream, const ObjectDataFile& data) {
    stream.resetForWriting();
    stream.writeInt(kObjectDataFormat2);
    writeTable(stream, data.originalObjects);
    writeTable(stream, data.customObjects);
}

void convertObjectDataToFormat2(CStreamReader& main, const std::string* skinBytes, ObjectDataKind kind) {
    ObjectDataFile data = readObjectData(main, kind);
    if (skinBytes != nullptr) {
        CStreamReader skinStream(*skinBytes);
        mergeSkinObjectData(data, readObjectData(skinStream, kind));
    }
    writeObjectDataFormat2(main, data);
}

}  // namespace w3x
