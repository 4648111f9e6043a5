/*
 * Turns a binary model of version 900 or 1000 into a version-800 one inside the same stream.
 * Reading goes through one bounds-checked input class whose helpers throw on the first fault;
 * parseModel catches that and returns a status, so no exception of this kind leaves the reader.
 * Materials and geosets are taken apart, while the other chunks stay raw bytes, and the list of
 * chunks keeps the file's order for the writer. Sizes stand before their contents, so each
 * structure has a function that computes its version-800 size and must count exactly what its
 * writer emits. convertModel joins the steps: parse, derive bone groups from skin weights, and
 * only then overwrite the stream.
 */
#include "models/mdx_model.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <map>
#include <utility>

#include "driver/fatal_error.h"
#include "driver/value_sizes.h"

namespace w3x {

namespace {

// The file's first four bytes.
constexpr std::string_view kModelMagic = "MDLX";
// A chunk's header: its tag and its uint32 size.
constexpr std::size_t kChunkHeaderBytes = kIdBytes + kIntBytes;
// A name field of materials and geosets (shader name, LOD name).
constexpr std::size_t kNameBytes = 80;
// A TEXS record: uint32 replaceable id, 260 bytes path, uint32 flags.
constexpr std::size_t kTexturePathBytes = 260;
// 4 + 260 + 4 = 268 bytes; a TEXS body must be a whole multiple of this.
constexpr std::size_t kTextureBytes = kIntBytes + kTexturePathBytes + kIntBytes;
// An extent: bounds radius, minimum and maximum corner.
constexpr std::size_t kExtentBytes = 7 * kFloatBytes;
// SKIN, per vertex: 4 node ids, then 4 weights.
constexpr std::size_t kSkinBonesPerVertex = 4;
// 4 ids and 4 weights of one byte each make 8, so 100 vertices need a SKIN list of 800 bytes.
constexpr std::size_t kSkinBytesPerVertex = 2 * kSkinBonesPerVertex;
// A vertex of a classic geoset moves with at most four nodes.
constexpr std::size_t kMaxGroupNodes = 4;
// GNDX holds a group's index in one byte.
constexpr std::size_t kMaxMatrixGroups = 256;
// Interpolation types; hermite and bezier keys carry two tangents.
constexpr std::uint32_t kInterpolationHermite = 2;
// Also the highest type that readTrack accepts.
constexpr std::uint32_t kInterpolationBezier = 3;

// The chunks of a version-800 model, and those versions above 800 add.
constexpr std::array<std::string_view, 20> kChunks800 = {
    "VERS", "MODL", "SEQS", "GLBS", "MTLS", "TEXS", "TXAN", "GEOS", "GEOA", "BONE",
    "LITE", "HELP", "ATCH", "PIVT", "PREM", "PRE2", "RIBB", "CAMS", "EVTS", "CLID"};
// Consulted twice: knownChunk accepts these only in versions above 800, and keptIn800 leaves them
// out of the written file.
constexpr std::array<std::string_view, 3> kChunksAbove800 = {"CORN", "FAFX", "BPOS"};

// A layer's tracks: tag, bytes of a value, whether versions above 800 added it.
struct TrackKind {
    std::string_view tag;
    std::size_t valueBytes;
    bool above800;
};
// A track stores no byte size of its own, so its length can only be worked out from valueBytes
// here. That is why a tag missing from this table makes the file malformed instead of being
// skipped.
constexpr std::array<TrackKind, 6> kLayerTracks = {{
    {"KMTF", kIntBytes, false},
    {"KMTA", kFloatBytes, false},
    {"KMTE", kFloatBytes, true},
    {"KFC3", 3 * kFloatBytes, true},
    {"KFCA", kFloatBytes, true},
    {"KFTC", kFloatBytes, true},
}};

// The fixed fields of a version-800 layer after its size: five uint32/int32
// and the alpha.
constexpr std::size_t kLayerFields800Bytes = 5 * kIntBytes + kFloatBytes;

// Leaves the reader for parseModel, which turns it into the result.
struct ModelFault {
    ModelReadStatus status;
};

[[noreturn]] void malformed() { throw ModelFault{ModelReadStatus::Malformed}; }

// The stream and where it stands, for the inclusive sizes.
class ModelInput {
public:
    // Offsets count from where the stream stands at construction. nextTagIs hands such an offset
    // to rewindTo, so build this with the stream at its first byte.
    explicit ModelInput(CStreamReader& stream) : stream_(stream), total_(stream.bytesLeft()) {}

    std::size_t offset() { return total_ - stream_.bytesLeft(); }
    std::size_t left() { return stream_.bytesLeft(); }

    // The stream reports a failed read through its state, so the value may be handed on only after
    // check().
    std::uint32_t u32() {
        const auto value = static_cast<std::uint32_t>(stream_.readInt());
        check();
        return value;
    }
    // Goes through u32 to share its check; the bytes FF FF FF FF come out as -1.
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() {
        const float value = stream_.readFloat();
        check();
        return value;
    }
    std::string tag() {
        std::string t;
        bytes(kIdBytes, t);
        return t;
    }
    // The length often comes from the file, so it is compared with what is left before the stream
    // is asked for that many bytes.
    void bytes(std::size_t n, std::string& out) {
        if (n > left()) malformed();
        stream_.readBytes(n, out);
        check();
    }
    // Whether the next four bytes are `t`, without reading them.
    bool nextTagIs(std::string_view t) {
        // Too few bytes for a tag means the optional list is absent, which is no fault here.
        if (left() < kIdBytes) return false;
        const std::size_t at = offset();
        std::string next;
        stream_.readBytes(kIdBytes, next);
        stream_.rewindTo(at);
        return next == t;
    }
    // Consumes the tag, unlike nextTagIs; a mismatch ends the parse.
    void expectTag(std::string_view t) {
        if (tag() != t) malformed();
    }

private:
    void check() {
        if (stream_.fail() || stream_.eof()) malformed();
    }
    CStreamReader& stream_;
    std::size_t total_;
};

// A count of elements of `elementBytes` that the bytes up to `end` can hold.
std::uint32_t readFittingCount(ModelInput& in, std::size_t elementBytes, std::size_t end) {
    const std::uint32_t count = in.u32();
    const std::size_t here = in.offset();
    // here > end comes first because end - here would wrap around otherwise. The product is taken
    // in 64 bits: a count of 0x40000000 with 4-byte elements would be 0 in 32 bits and pass.
    if (here > end || static_cast<std::uint64_t>(count) * elementBytes > end - here) malformed();
    return count;
}

// The end of a structure of `size` bytes that began at `start`.
std::size_t endOf(std::size_t start, std::uint32_t size, std::size_t outer) {
    // The size counts its own four bytes, so start must be the offset before the size field and
    // anything below 4 is impossible. With start 100 and outer 200, a size of 60 gives the end
    // 160, while 120 is refused for reaching past the enclosing structure.
    if (size < kIntBytes || start > outer || size > outer - start) malformed();
    return start + size;
}

// ---- tracks ----

const TrackKind* layerTrackKind(std::string_view tag, std::uint32_t version) {
    // A tag that only later versions have is treated in a version-800 file like an unknown one:
    // both give nullptr.
    for (const TrackKind& kind : kLayerTracks) {
        if (kind.tag == tag) return (kind.above800 && version <= kModelVersion800) ? nullptr : &kind;
    }
    return nullptr;
}

// A key is a four-byte time and its value, with two tangents of the value's size for hermite and
// bezier. A KMTA key thus takes 4 + 4 = 8 bytes without tangents and 4 + 3 * 4 = 16 with them.
std::size_t keyBytes(const TrackKind& kind, std::uint32_t interpolation) {
    const std::size_t values = interpolation >= kInterpolationHermite ? 3 : 1;
    return kIntBytes + values * kind.valueBytes;
}

// The keys are kept as raw bytes because version 800 stores them the same way. Only their total
// length matters here: a wrong one would make the next track start in the middle of a key.
void readTrack(ModelInput& in, ModelTrack& track, std::size_t end, std::uint32_t version) {
    track.tag = in.tag();
    const TrackKind* kind = layerTrackKind(track.tag, version);
    if (kind == nullptr) malformed();
    track.keyCount = in.u32();
    track.interpolation = in.u32();
    if (track.interpolation > kInterpolationBezier) malformed();
    track.globalSequenceId = in.i32();
    const std::size_t here = in.offset();
    // Widened to 64 bits before multiplying, since keyCount is an unchecked 32-bit number from the
    // file.
    const std::uint64_t bytes = static_cast<std::uint64_t>(track.keyCount) * keyBytes(*kind, track.interpolation);
    if (here > end || bytes > end - here) malformed();
    in.bytes(static_cast<std::size_t>(bytes), track.keys);
}

void writeTrack(CStreamReader& out, const ModelTrack& track) {
    out.writeId(track.tag);
    out.writeInt(static_cast<std::int32_t>(track.keyCount));
    out.writeInt(static_cast<std::int32_t>(track.interpolation));
    out.writeInt(track.globalSequenceId);
    out.writeBytes(track.keys);
}

// Must match writeTrack: the tag, three integers and the keys. Two KMTA keys without tangents give
// 16 + 2 * 8 = 32.
std::size_t trackBytes(const ModelTrack& track) { return kIdBytes + 3 * kIntBytes + track.keys.size(); }

// Looks the tag up as version 1000 so that every tag of the table is found, then lets above800
// decide. KMTA stays, KMTE goes.
bool keptIn800(const ModelTrack& track) {
    const TrackKind* kind = layerTrackKind(track.tag, kModelVersion1000);
    return kind != nullptr && !kind->above800;
}

// ---- layers ----

void readLayer(ModelInput& in, ModelLayer& layer, std::size_t outer, std::uint32_t version) {
    // Taken before the size is read, because the size includes its own field.
    const std::size_t start = in.offset();
    const std::size_t end = endOf(start, in.u32(), outer);
    layer.filterMode = in.u32();
    layer.shadingFlags = in.u32();
    layer.textureId = in.i32();
    layer.textureAnimationId = in.i32();
    layer.coordId = in.u32();
    layer.alpha = in.f32();
    // These fields have no tag that announces them; the version alone tells whether they are
    // there. Reading them under the wrong version would shift everything behind them.
    if (version >= kModelVersion900) layer.emissiveGain = in.f32();
    if (version >= kModelVersion1000) {
        for (float& c : layer.fresnelColor) c = in.f32();
        layer.fresnelOpacity = in.f32();
        layer.fresnelTeamColor = in.f32();
    }
    // The fixed fields are read without regard to the layer's size, so an overrun is caught here.
    // The tracks have no count: they fill the rest, and since readTrack refuses to pass end, the
    // loop stops exactly on it.
    if (in.offset() > end) malformed();
    while (in.offset() < end) readTrack(in, layer.tracks.emplace_back(), end, version);
}

// Computed afresh, as the size that was read also covers the fields and tracks that are dropped. A
// layer without kept tracks takes 4 + 24 = 28 bytes.
std::size_t layerBytes800(const ModelLayer& layer) {
    std::size_t bytes = kIntBytes + kLayerFields800Bytes;
    for (const ModelTrack& track : layer.tracks) {
        if (keptIn800(track)) bytes += trackBytes(track);
    }
    return bytes;
}

// Any change to what is written here needs the same change in layerBytes800, or readers will look
// for the next layer at the wrong place.
void writeLayer800(CStreamReader& out, const ModelLayer& layer) {
    out.writeInt(static_cast<std::int32_t>(layerBytes800(layer)));
    out.writeInt(static_cast<std::int32_t>(layer.filterMode));
    out.writeInt(static_cast<std::int32_t>(layer.shadingFlags));
    out.writeInt(layer.textureId);
    out.writeInt(layer.textureAnimationId);
    out.writeInt(static_cast<std::int32_t>(layer.coordId));
    out.writeFloat(layer.alpha);
    // emissive gain and the fresnel fields: not in version 800
    for (const ModelTrack& track : layer.tracks) {
        if (keptIn800(track)) writeTrack(out, track);
    }
}

// ---- materials ----

void readMaterial(ModelInput& in, ModelMaterial& material, std::size_t outer, std::uint32_t version) {
    const std::size_t start = in.offset();
    const std::size_t end = endOf(start, in.u32(), outer);
    material.priorityPlane = in.i32();
    material.flags = in.u32();
    // Stays empty for version 800, which isHdMaterial takes as having no shader name.
    if (version >= kModelVersion900) in.bytes(kNameBytes, material.shaderName);
    in.expectTag("LAYS");
    // A layer takes at least its size and its version-800 fields.
    const std::uint32_t count = readFittingCount(in, kIntBytes + kLayerFields800Bytes, end);
    // The count has already been checked against the material's remaining bytes, so a false one
    // cannot ask for a huge allocation.
    material.layers.resize(count);
    for (ModelLayer& layer : material.layers) readLayer(in, layer, end, version);
    // Layers that end early are as wrong as layers that run over: the next material starts at end.
    if (in.offset() != end) malformed();
}

// The layers version 800 keeps of a material: all, or the first of an HD one.
std::size_t keptLayers(const ModelMaterial& material, const std::vector<std::string>& texturePaths) {
    // The minimum covers an HD material with a shader name but no layers, which keeps 0 and not 1.
    if (isHdMaterial(material, texturePaths)) return std::min<std::size_t>(material.layers.size(), 1);
    return material.layers.size();
}

// The number of layers is passed in so that the size covers just the layers that are written. One
// layer without tracks gives 4 + 8 + 4 + 4 + 28 = 48.
std::size_t materialBytes800(const ModelMaterial& material, std::size_t layers) {
    std::size_t bytes = kIntBytes + 2 * kIntBytes + kIdBytes + kCountBytes;
    for (std::size_t i = 0; i < layers; ++i) bytes += layerBytes800(material.layers[i]);
    return bytes;
}

void writeMaterial800(CStreamReader& out, const ModelMaterial& material, const std::vector<std::string>& paths) {
    // writeChunk800 calls keptLayers with the same paths for the chunk's size; both calls must
    // give the same number.
    const std::size_t layers = keptLayers(material, paths);
    out.writeInt(static_cast<std::int32_t>(materialBytes800(material, layers)));
    out.writeInt(material.priorityPlane);
    out.writeInt(static_cast<std::int32_t>(material.flags));
    // shader name: not in version 800
    out.writeId("LAYS");
    out.writeInt(static_cast<std::int32_t>(layers));
    for (std::size_t i = 0; i < layers; ++i) writeLayer800(out, material.layers[i]);
}

// The chunk holds no count, so materials are read until its end. Each takes at least its size
// field and cannot pass end, which guarantees that the loop finishes.
void readMaterials(ModelInput& in, std::vector<ModelMaterial>& materials, std::size_t end, std::uint32_t version) {
    while (in.offset() < end) readMaterial(in, materials.emplace_back(), end, version);
}

// ---- geosets ----

void readGeosetList(ModelInput& in, std::string_view tag, std::size_t elementBytes, GeosetList& list,
                    std::size_t end) {
    // The count is in elements (vertices for VRTX, two-byte indices for PVTX), while the contents
    // stay raw bytes. The caller's element size links the two.
    in.expectTag(tag);
    list.count = readFittingCount(in, elementBytes, end);
    in.bytes(static_cast<std::size_t>(list.count) * elementBytes, list.bytes);
}

void writeGeosetList(CStreamReader& out, std::string_view tag, const GeosetList& list) {
    out.writeId(std::string(tag));
    out.writeInt(static_cast<std::int32_t>(list.count));
    out.writeBytes(list.bytes);
}

std::size_t geosetListBytes(const GeosetList& list) { return kIdBytes + kCountBytes + list.bytes.size(); }

// The lists stand in a fixed order and each must be present, even if empty, except TANG and SKIN.
// writeGeoset800 follows the same order.
void readGeoset(ModelInput& in, ModelGeoset& g, std::size_t outer, std::uint32_t version) {
    const std::size_t start = in.offset();
    const std::size_t end = endOf(start, in.u32(), outer);
    readGeosetList(in, "VRTX", 3 * kFloatBytes, g.vertices, end);
    readGeosetList(in, "NRMS", 3 * kFloatBytes, g.normals, end);
    readGeosetList(in, "PTYP", kIntBytes, g.faceTypes, end);
    readGeosetList(in, "PCNT", kIntBytes, g.faceGroups, end);
    readGeosetList(in, "PVTX", 2, g.faces, end);
    readGeosetList(in, "GNDX", kByteBytes, g.vertexGroups, end);
    readGeosetList(in, "MTGC", kIntBytes, g.matrixGroups, end);
    readGeosetList(in, "MATS", kIntBytes, g.matrixIndices, end);
    g.materialId = in.u32();
    g.selectionGroup = in.u32();
    g.selectionFlags = in.u32();
    if (version >= kModelVersion900) {
        g.lod = in.i32();
        in.bytes(kNameBytes, g.lodName);
    }
    in.bytes(kExtentBytes, g.extent);
    g.sequenceExtents.count = readFittingCount(in, kExtentBytes, end);
    in.bytes(static_cast<std::size_t>(g.sequenceExtents.count) * kExtentBytes, g.sequenceExtents.bytes);
    // Either list may be missing, so its tag is only peeked at; expectTag would refuse a geoset
    // without it.
    if (version >= kModelVersion900 && in.nextTagIs("TANG")) {
        g.hasTangents = true;
        readGeosetList(in, "TANG", 4 * kFloatBytes, g.tangents, end);
    }
    if (version >= kModelVersion900 && in.nextTagIs("SKIN")) {
        g.hasSkin = true;
        readGeosetList(in, "SKIN", kByteBytes, g.skin, end);
        // matrixGroupsFromSkin steps through the skin bytes by vertex number with no bounds check
        // of its own and depends on this equality.
        if (static_cast<std::uint64_t>(g.vertices.count) * kSkinBytesPerVertex != g.skin.count) malformed();
    }
    in.expectTag("UVAS");
    const std::uint32_t sets = readFittingCount(in, kIdBytes + kCountBytes, end);
    g.uvSets.resize(sets);
    for (GeosetList& set : g.uvSets) readGeosetList(in, "UVBS", 2 * kFloatBytes, set, end);
    if (in.offset() != end) malformed();
}

// Mirrors writeGeoset800 piece by piece; TANG, SKIN and the LOD fields count for nothing because
// they are not written.
std::size_t geosetBytes800(const ModelGeoset& g) {
    std::size_t bytes = kIntBytes;
    for (const GeosetList* list : {&g.vertices, &g.normals, &g.faceTypes, &g.faceGroups, &g.faces,
                                   &g.vertexGroups, &g.matrixGroups, &g.matrixIndices}) {
        bytes += geosetListBytes(*list);
    }
    bytes += 3 * kIntBytes + kExtentBytes + kCountBytes + g.sequenceExtents.bytes.size();
    // The UVAS tag and its number of sets; each set then adds its own UVBS header.
    bytes += kIdBytes + kCountBytes;
    for (const GeosetList& set : g.uvSets) bytes += geosetListBytes(set);
    return bytes;
}

void writeGeoset800(CStreamReader& out, const ModelGeoset& g) {
    out.writeInt(static_cast<std::int32_t>(geosetBytes800(g)));
    writeGeosetList(out, "VRTX", g.vertices);
    writeGeosetList(out, "NRMS", g.normals);
    writeGeosetList(out, "PTYP", g.faceTypes);
    writeGeosetList(out, "PCNT", g.faceGroups);
    writeGeosetList(out, "PVTX", g.faces);
    writeGeosetList(out, "GNDX", g.vertexGroups);
    writeGeosetList(out, "MTGC", g.matrixGroups);
    writeGeosetList(out, "MATS", g.matrixIndices);
    out.writeInt(static_cast<std::int32_t>(g.materialId));
    out.writeInt(static_cast<std::int32_t>(g.selectionGroup));
    out.writeInt(static_cast<std::int32_t>(g.selectionFlags));
    // LOD and LOD name: not in version 800
    out.writeBytes(g.extent);
    out.writeInt(static_cast<std::int32_t>(g.sequenceExtents.count));
    out.writeBytes(g.sequenceExtents.bytes);
    // TANG and SKIN: not in version 800
    out.writeId("UVAS");
    out.writeInt(static_cast<std::int32_t>(g.uvSets.size()));
    for (const GeosetList& set : g.uvSets) writeGeosetList(out, "UVBS", set);
}

// Works like readMaterials: no count, just geosets up to the end of the chunk.
void readGeosets(ModelInput& in, std::vector<ModelGeoset>& geosets, std::size_t end, std::uint32_t version) {
    while (in.offset() < end) readGeoset(in, geosets.emplace_back(), end, version);
}

// Low byte first on any host, as the file stores integers: 0x0102 becomes 02 01 00 00.
void appendU32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

// GNDX, MTGC and MATS from SKIN; false when the groups do not fit GNDX.
bool matrixGroupsFromSkin(ModelGeoset& g) {
    // Maps a node list to its group index, numbered by first appearance. The vector `order`
    // remembers that sequence through pointers to the map's keys, which stay valid because
    // std::map does not move its elements on insertion.
    std::map<std::vector<std::uint32_t>, std::size_t> groups;
    std::vector<const std::vector<std::uint32_t>*> order;
    std::string vertexGroups;
    for (std::size_t v = 0; v < g.vertices.count; ++v) {
        const auto* skin = reinterpret_cast<const unsigned char*>(g.skin.bytes.data()) + v * kSkinBytesPerVertex;
        std::array<std::pair<unsigned, std::uint32_t>, kSkinBonesPerVertex> bones{};  // weight, node
        for (std::size_t b = 0; b < kSkinBonesPerVertex; ++b) bones[b] = {skin[kSkinBonesPerVertex + b], skin[b]};
        // Heaviest node first; the stable sort keeps file order among equal weights, so the result
        // is the same on each run. Nodes 5, 7, 9, 0 with weights 100, 155, 0, 0 give the group {7,
        // 5}. The weights themselves go no further than this.
        std::stable_sort(bones.begin(), bones.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
        std::vector<std::uint32_t> group;
        for (const auto& [weight, node] : bones) {
            if (weight > 0 && group.size() < kMaxGroupNodes) group.push_back(node);
        }
        // A vertex without weights stays with its first node.
        if (group.empty()) group.push_back(skin[0]);
        // groups.size() is evaluated before the insertion, so the first group gets index 0. A list
        // already in the map keeps its old index.
        const auto [it, added] = groups.emplace(std::move(group), groups.size());
        if (added) order.push_back(&it->first);
        // Index 255 is the last that fits in a byte; the 257th distinct group ends the attempt.
        // The geoset is still unchanged then, as its lists are assigned only after the loop.
        if (it->second >= kMaxMatrixGroups) return false;
        vertexGroups.push_back(static_cast<char>(it->second));
    }
    // Elements in braces are evaluated left to right, so the size is taken before the string is
    // moved away.
    g.vertexGroups = {static_cast<std::uint32_t>(vertexGroups.size()), std::move(vertexGroups)};
    g.matrixGroups = {};
    g.matrixIndices = {};
    // MTGC gets the length of each group and MATS the nodes of all groups in a row. Groups {7, 5}
    // and {3} give MTGC 2, 1 and MATS 7, 5, 3, and a vertex with GNDX 1 follows node 3.
    for (const std::vector<std::uint32_t>* group : order) {
        appendU32(g.matrixGroups.bytes, static_cast<std::uint32_t>(group->size()));
        ++g.matrixGroups.count;
        for (std::uint32_t node : *group) {
            appendU32(g.matrixIndices.bytes, node);
            ++g.matrixIndices.count;
        }
    }
    return true;
}

// ---- textures ----

void readTexturePaths(std::string_view body, std::vector<std::string>& paths) {
    // A path's position in the list is the texture id that layers use, so records with an empty
    // path are kept too.
    if (body.size() % kTextureBytes != 0) malformed();
    for (std::size_t at = 0; at < body.size(); at += kTextureBytes) {
        std::string_view path = body.substr(at + kIntBytes, kTexturePathBytes);
        // The path ends at its first zero byte. With none, find returns npos and the minimum takes
        // all 260 bytes.
        paths.emplace_back(path.substr(0, std::min(path.find('\0'), path.size())));
    }
}

// ---- chunks ----

bool knownChunk(std::string_view tag, std::uint32_t version) {
    // A tag found in neither list makes the model unreadable as a whole; it is not dropped
    // silently.
    if (std::find(kChunks800.begin(), kChunks800.end(), tag) != kChunks800.end()) return true;
    return version > kModelVersion800 &&
           std::find(kChunksAbove800.begin(), kChunksAbove800.end(), tag) != kChunksAbove800.end();
}

bool keptIn800(const ModelChunk& chunk) {
    return std::find(kChunksAbove800.begin(), kChunksAbove800.end(), chunk.tag) == kChunksAbove800.end();
}

bool knownVersion(std::uint32_t version) {
    return version == kModelVersion800 || version == kModelVersion900 || version == kModelVersion1000;
}

// Each chunk leaves an entry in model.chunks, including MTLS and GEOS, whose body stays empty
// there. Such an entry only marks where the writer puts the materials or geosets.
void readChunks(ModelInput& in, MdxModel& model) {
    const std::size_t fileEnd = in.offset() + in.left();
    bool sawMaterials = false;
    bool sawGeosets = false;
    while (in.left() > 0) {
        if (in.left() < kChunkHeaderBytes) malformed();
        ModelChunk& chunk = model.chunks.emplace_back();
        chunk.tag = in.tag();
        const std::uint32_t size = in.u32();
        // Unlike the sizes of materials, layers and geosets, a chunk's size leaves out its own
        // header; end is therefore counted from behind the size field.
        if (size > in.left()) malformed();
        const std::size_t end = in.offset() + size;
        if (!knownChunk(chunk.tag, model.version)) throw ModelFault{ModelReadStatus::UnknownChunk};
        if (chunk.tag == "VERS") {
            // parseModel has already consumed the leading one.
            malformed();  // only one, the first
        } else if (chunk.tag == "MTLS") {
            // The writer emits all materials for each MTLS entry, so a second entry would
            // duplicate them. The same holds for GEOS below.
            if (std::exchange(sawMaterials, true)) malformed();
            readMaterials(in, model.materials, end, model.version);
        } else if (chunk.tag == "GEOS") {
            if (std::exchange(sawGeosets, true)) malformed();
            readGeosets(in, model.geosets, end, model.version);
        } else {
            in.bytes(size, chunk.body);
            if (chunk.tag == "TEXS") readTexturePaths(chunk.body, model.texturePaths);
        }
        if (in.offset() != end || end > fileEnd) malformed();
    }
}

void writeChunk800(CStreamReader& out, const ModelChunk& chunk, const MdxModel& model) {
    out.writeId(chunk.tag);
    if (chunk.tag == "VERS") {
        out.writeInt(static_cast<std::int32_t>(kIntBytes));
        // Written whatever version was read; the VERS entry carries no body.
        out.writeInt(static_cast<std::int32_t>(kModelVersion800));
    } else if (chunk.tag == "MTLS") {
        // The size precedes the contents, so a first pass adds up the materials and a second
        // writes them.
        std::size_t size = 0;
        for (const ModelMaterial& m : model.materials) size += materialBytes800(m, keptLayers(m, model.texturePaths));
        out.writeInt(static_cast<std::int32_t>(size));
        for (const ModelMaterial& m : model.materials) writeMaterial800(out, m, model.texturePaths);
    } else if (chunk.tag == "GEOS") {
        std::size_t size = 0;
        for (const ModelGeoset& g : model.geosets) size += geosetBytes800(g);
        out.writeInt(static_cast<std::int32_t>(size));
        for (const ModelGeoset& g : model.geosets) writeGeoset800(out, g);
    } else {
        out.writeInt(static_cast<std::int32_t>(chunk.body.size()));
        out.writeBytes(chunk.body);
    }
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    // Keeps the subtraction below from wrapping around. Only the letters A to Z are folded,
    // independent of locale: ".DDS" matches ".dds".
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

const std::string* layerTexturePath(const ModelLayer& layer, const std::vector<std::string>& paths) {
    // Negative ids are ruled out before the cast, which would turn -1 into a huge index. The
    // returned pointer refers into `paths` and lives only as long as that list is left alone.
    if (layer.textureId < 0 || static_cast<std::size_t>(layer.textureId) >= paths.size()) return nullptr;
    return &paths[static_cast<std::size_t>(layer.textureId)];
}

}  // namespace

// Looks at the first 16 bytes only: magic, chunk header, version. The result 0 means no model
// header, and any other number comes back as stored, whether or not parseModel knows it.
std::uint32_t modelVersion(std::string_view bytes) {
    constexpr std::size_t kVersionEnd = kModelMagic.size() + kChunkHeaderBytes + kIntBytes;
    if (bytes.size() < kVersionEnd || bytes.substr(0, 4) != kModelMagic || bytes.substr(4, 4) != "VERS") return 0;
    std::uint32_t version = 0;
    for (int i = 3; i >= 0; --i) {
        version = (version << 8) | static_cast<unsigned char>(bytes[kModelMagic.size() + kChunkHeaderBytes + i]);
    }
    return version;
}

ModelReadResult parseModel(CStreamReader& stream) {
    ModelReadResult result;
    ModelInput in(stream);
    try {
        // The length is tested first so that a very short file counts as no model; in.tag() would
        // report it as malformed.
        if (in.left() < kModelMagic.size() || in.tag() != kModelMagic) throw ModelFault{ModelReadStatus::NotAModel};
        if (in.left() < kChunkHeaderBytes + kIntBytes || in.tag() != "VERS") throw ModelFault{ModelReadStatus::NotAModel};
        if (in.u32() != kIntBytes) malformed();
        // Stored in the result before it is judged, so a caller can still name the version after
        // UnknownVersion or a later fault; only the model is emptied then.
        result.version = in.u32();
        if (!knownVersion(result.version)) throw ModelFault{ModelReadStatus::UnknownVersion};
        result.model.version = result.version;
        result.model.chunks.push_back({"VERS", {}});
        readChunks(in, result.model);
        result.status = ModelReadStatus::Read;
    } catch (const ModelFault& fault) {
        result.status = fault.status;
        result.model = MdxModel{};
    }
    return result;
}

// Empties the stream first, so the model must hold its own copies of all bytes and parsing must be
// over.
void writeModel(CStreamReader& stream, const MdxModel& model) {
    stream.resetForWriting();
    stream.writeBytes(kModelMagic);
    for (const ModelChunk& chunk : model.chunks) {
        if (keptIn800(chunk)) writeChunk800(stream, chunk, model);
    }
}

ModelConversionResult convertModel(CStreamReader& stream) {
    ModelConversionResult result;
    // Decided from the header alone, without parsing, so the bytes stay exactly as they are and
    // this outcome says nothing about the chunks behind the header.
    if (modelVersion(stream.contentsView()) == kModelVersion800) {
        result.outcome = ModelConversion::Already800;
        result.version = kModelVersion800;
        return result;
    }
    ModelReadResult read = parseModel(stream);
    result.version = read.version;
    result.why = read.status;
    if (read.status == ModelReadStatus::Read) {
        for (ModelGeoset& g : read.model.geosets) {
            // Groups that the file already has are kept; they are derived only where MTGC is
            // empty. One geoset with too many groups stops the whole model, which is possible
            // without loss because nothing has been written yet.
            if (g.hasSkin && g.matrixGroups.count == 0 && !matrixGroupsFromSkin(g)) {
                result.why = ModelReadStatus::TooManyMatrixGroups;
                break;
            }
        }
    }
    if (result.why != ModelReadStatus::Read) {
        // Left as it was: the stream's bytes are untouched; only its read
        // position moved.
        stream.rewindTo(0);
        return result;
    }
    writeModel(stream, read.model);
    result.outcome = ModelConversion::Written800;
    return result;
}

bool isHdTexturePath(std::string_view path) { return endsWithNoCase(path, ".dds") || endsWithNoCase(path, ".tif"); }

bool isHdMaterial(const ModelMaterial& material, const std::vector<std::string>& texturePaths) {
    // The field is read as 80 raw bytes, so a field of zeros alone counts as no name.
    if (material.shaderName.find_first_not_of('\0') != std::string::npos) return true;
    // Without a shader name, one layer is not enough evidence: a single .dds layer stays classic,
    // two such layers count as HD. One layer with a texture id outside the list, or another file
    // type, also makes the material classic.
    if (material.layers.size() < 2) return false;
    return std::all_of(material.layers.begin(), material.layers.end(), [&](const ModelLayer& layer) {
        const std::string* path = layerTexturePath(layer, texturePaths);
        return path != nullptr && isHdTexturePath(*path);
    });
}

// Covers single layers too, so a path can appear here though isHdMaterial is false for its
// material. Each path is listed once, in order of first use, compared with case.
std::vector<std::string> hdTexturePaths(const MdxModel& model) {
    std::vector<std::string> paths;
    for (const ModelMaterial& material : model.materials) {
        for (const ModelLayer& layer : material.layers) {
            const std::string* path = layerTexturePath(layer, model.texturePaths);
            if (path != nullptr && isHdTexturePath(*path) &&
                std::find(paths.begin(), paths.end(), *path) == paths.end()) {
                paths.push_back(*path);
            }
        }
    }
    return paths;
}

// The 0 that modelVersion gives for other files falls to TakenByNeither.
FileVerdict modelVerdict(std::uint32_t version) {
    if (version == kModelVersion800) return FileVerdict::ReadBy126;
    return knownVersion(version) ? FileVerdict::ConvertedByFull : FileVerdict::TakenByNeither;
}

ModelExamination examineModel(const std::string& bytes) {
    ModelExamination examination;
    {
        CStreamReader stream(bytes);
        examination.conversion = convertModel(stream);
    }
    // The conversion may have overwritten the first stream with a model that lacks the dropped
    // layers, so the textures are collected from a second parse of the source bytes. They are
    // listed even if the conversion stopped at too many matrix groups.
    CStreamReader stream(bytes);
    const ModelReadResult read = parseModel(stream);
    if (read.status == ModelReadStatus::Read) examination.hdTextures = hdTexturePaths(read.model);
    return examination;
}

// Takes the model apart and writes it anew with recomputed sizes, where convertModel would leave
// version 800 alone. Any other version or a failed parse goes to corruptMapError.
void rewriteVersion800Model(CStreamReader& stream) {
    const ModelReadResult read = parseModel(stream);
    if (read.status != ModelReadStatus::Read || read.version != kModelVersion800) corruptMapError();
    writeModel(stream, read.model);
}

// Judges by the end of the name, ignoring case; the contents are not looked at.
bool isModelEntryName(std::string_view name) { return endsWithNoCase(name, kModelExtension); }

}  // namespace w3x
