#pragma once

// Imported models (.mdx): the game reads a model of version 800 only; the
// exporters of the 1.30-1.32 games write 900 and 1000. The layouts below are
// the public descriptions of the format, checked on the imported models of
// real maps of the 1.32 to 2.0 editors.
//
// The file: "MDLX", then chunks back to back, each a 4-character tag, a
// uint32 size (the bytes of the body that follows) and the body. Little-
// endian, no padding. Version-800 chunk order as the classic tools write it:
// VERS MODL SEQS GLBS MTLS TEXS TXAN GEOS GEOA BONE LITE HELP ATCH PIVT PREM
// PRE2 RIBB CAMS EVTS CLID; versions above 800 add CORN (popcorn particle
// emitters), FAFX (face effects) and BPOS (bind pose).
//
//   VERS  uint32 version
//   MTLS  materials back to back, each:
//           uint32 inclusive size (the material's bytes, this field included)
//           int32  priority plane; uint32 flags
//           [>800] 80 bytes shader name, zero-padded
//           "LAYS", uint32 layer count, layers back to back, each:
//             uint32 inclusive size (the layer's bytes, this field included)
//             uint32 filter mode, shading flags; int32 texture id, texture
//             animation id; uint32 coord id; float alpha
//             [>800]  float emissive gain
//             [>900]  float fresnel colour (3), fresnel opacity, fresnel
//                     team colour
//             then animated tracks to the layer's end: KMTF (texture id,
//             uint32), KMTA (alpha, float); [>800] KMTE (emissive gain,
//             float), KFC3 (fresnel colour, 3 floats), KFCA (fresnel
//             opacity, float), KFTC (fresnel team colour, float)
//   GEOS  geosets back to back, each:
//           uint32 inclusive size
//           "VRTX" count, 3 floats each (positions)
//           "NRMS" count, 3 floats each (normals)
//           "PTYP" count, uint32 each (face types); "PCNT" count, uint32 each
//           "PVTX" count, uint16 each (vertex indices of the faces)
//           "GNDX" count, uint8 each (each vertex's matrix group)
//           "MTGC" count, uint32 each (each matrix group's size)
//           "MATS" count, uint32 each (the groups' node ids, back to back)
//           uint32 material id, selection group, selection flags
//           [>800] int32 LOD, 80 bytes LOD name
//           extent: float bounds radius, minimum (3), maximum (3)
//           uint32 count, an extent (7 floats) per sequence
//           [>800, optional] "TANG" count, 4 floats each (tangents)
//           [>800, optional] "SKIN" count, then that many bytes: per vertex
//                  4 node ids and 4 weights of 0-255
//           "UVAS" count of UV sets, each "UVBS" count, 2 floats each
//   an animated track: tag, uint32 key count, uint32 interpolation (0 none,
//     1 linear, 2 hermite, 3 bezier), int32 global sequence id (-1 none),
//     then per key an int32 time and a value, and for hermite and bezier an
//     in and an out tangent of the value's size
//
// Every other chunk is kept by its size, byte for byte: its layout is the
// same in all three versions. Version 1100 and 1200 (several textures per
// layer) are not read, nor is a chunk of another tag.
//
// Writing version 800 (convertModel): VERS says 800; each material loses its
// shader name, and an HD material (a shader name, or several layers whose
// textures are all .dds/.tif files, the HD maps) keeps only its first layer,
// the diffuse one; each layer loses emissive gain, the fresnel fields and its
// KMTE, KFC3, KFCA and KFTC tracks; each geoset loses LOD, LOD name, TANG and
// SKIN, and a geoset with SKIN but no matrix groups gets them from SKIN (each
// vertex's nodes of non-zero weight, heaviest first, at most four; its SKIN
// node ids are then the model's node ids, as MATS holds them); CORN, FAFX
// and BPOS are dropped. Everything else stays byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/file_verdict.h"
#include "driver/stream_reader.h"

namespace w3x {

// The file name extension of a model entry, compared in any letter case.
inline constexpr std::string_view kModelExtension = ".mdx";

// The classic games' version, up to 1.29; the only one 1.26 reads.
inline constexpr std::uint32_t kModelVersion800 = 800;
// The 1.30-1.31 exporters: shader names, emissive gain, LOD, TANG, SKIN and
// the new chunks.
inline constexpr std::uint32_t kModelVersion900 = 900;
// The 1.32 (Reforged) exporters: the fresnel fields of a layer.
inline constexpr std::uint32_t kModelVersion1000 = 1000;
// Game version 1.33 on: several textures per layer; not read here.
inline constexpr std::uint32_t kModelVersion1100 = 1100;

// One animated track, its keys kept as bytes.
struct ModelTrack {
    std::string tag;
    std::uint32_t keyCount = 0;
    std::uint32_t interpolation = 0;
    std::int32_t globalSequenceId = -1;
    std::string keys;
};

struct ModelLayer {
    std::uint32_t filterMode = 0;
    std::uint32_t shadingFlags = 0;
    std::int32_t textureId = 0;
    std::int32_t textureAnimationId = -1;
    std::uint32_t coordId = 0;
    float alpha = 1.0f;
    float emissiveGain = 1.0f;                     // >800
    float fresnelColor[3] = {1.0f, 1.0f, 1.0f};   // >900
    float fresnelOpacity = 0.0f;                   // >900
    float fresnelTeamColor = 0.0f;                 // >900
    std::vector<ModelTrack> tracks;
};

struct ModelMaterial {
    std::int32_t priorityPlane = 0;
    std::uint32_t flags = 0;
    std::string shaderName;  // >800: the 80 bytes as they are
    std::vector<ModelLayer> layers;
};

// A geoset's list of a fixed-size element: its count and its bytes.
struct GeosetList {
    std::uint32_t count = 0;
    std::string bytes;
};

struct ModelGeoset {
    GeosetList vertices, normals, faceTypes, faceGroups, faces, vertexGroups, matrixGroups, matrixIndices;
    std::uint32_t materialId = 0;
    std::uint32_t selectionGroup = 0;
    std::uint32_t selectionFlags = 0;
    std::int32_t lod = 0;    // >800
    std::string lodName;     // >800: the 80 bytes as they are
    std::string extent;      // 7 floats
    GeosetList sequenceExtents;
    bool hasTangents = false;
    GeosetList tangents;     // >800, optional
    bool hasSkin = false;
    GeosetList skin;         // >800, optional: count is the bytes
    std::vector<GeosetList> uvSets;
};

// A chunk in file order. MTLS and GEOS are held in the model's materials and
// geosets (their body here is empty), VERS in its version; every other chunk
// is its body as it is.
struct ModelChunk {
    std::string tag;
    std::string body;
};

struct MdxModel {
    std::uint32_t version = 0;
    std::vector<ModelChunk> chunks;
    std::vector<ModelMaterial> materials;
    std::vector<ModelGeoset> geosets;
    // The paths of TEXS, in order (the chunk itself is kept as it is).
    std::vector<std::string> texturePaths;
};

// What reading a model found. Anything but Read leaves the model as it is.
enum class ModelReadStatus {
    Read,              // versions 800, 900 or 1000, read to the last byte
    NotAModel,         // no "MDLX" or no VERS chunk first
    UnknownVersion,    // a version other than 800, 900 and 1000 (1100, 1200...)
    UnknownChunk,      // a chunk of a tag these versions do not have
    Malformed,         // a size or count that does not add up, or cut off
    // Read, but a geoset's SKIN makes more matrix groups than GNDX's byte
    // can number (256): not written as version 800.
    TooManyMatrixGroups,
};

struct ModelReadResult {
    ModelReadStatus status = ModelReadStatus::Malformed;
    std::uint32_t version = 0;  // when VERS was read
    MdxModel model;             // when Read
};

// The model in `stream`, without side effects. Never stops the run.
ModelReadResult parseModel(CStreamReader& stream);
// The version a model's bytes state, 0 when they hold no VERS first.
std::uint32_t modelVersion(std::string_view bytes);

// Empties the stream and writes `model` as version 800 with the changes the
// header describes.
void writeModel(CStreamReader& stream, const MdxModel& model);

// What convertModel did.
enum class ModelConversion {
    Written800,     // the stream holds the model as version 800
    Already800,     // version 800: the stream is left as it is
    Left,           // not read (ModelConversionResult::why): left as it is
};

struct ModelConversionResult {
    ModelConversion outcome = ModelConversion::Left;
    ModelReadStatus why = ModelReadStatus::Read;  // for Left
    std::uint32_t version = 0;
};

// Reads the model in `stream`; a model of version 900 or 1000 read whole is
// written into the same stream as version 800; any other is left there as it
// was, byte for byte.
ModelConversionResult convertModel(CStreamReader& stream);

// Which conversion takes a model of `version`: 800 1.26 reads; 900 and 1000
// the full conversion writes as 800; any other no reader knows.
FileVerdict modelVerdict(std::uint32_t version);

// What the full conversion does with the model in `bytes`, and the .dds/.tif
// texture paths its layers name, without changing anything: for the survey.
struct ModelExamination {
    ModelConversionResult conversion;
    std::vector<std::string> hdTextures;
};
ModelExamination examineModel(const std::string& bytes);

// The read-back of a written model: reads a version-800 model and writes it
// again into the same stream; a stream that holds no version-800 model read
// whole stops the run with the general message.
void rewriteVersion800Model(CStreamReader& stream);

// A material is HD when it names a shader, or has several layers and the
// textures of all of them are .dds/.tif files.
bool isHdMaterial(const ModelMaterial& material, const std::vector<std::string>& texturePaths);
// A texture path of a file type the classic game has none of (.dds, .tif).
bool isHdTexturePath(std::string_view path);
// The .dds/.tif texture paths that the layers of the model's materials name,
// each once: those of HD materials above all, and after the conversion the
// diffuse layer's, when it is one.
std::vector<std::string> hdTexturePaths(const MdxModel& model);

// Whether an entry name is a model's (ends in .mdx in any letter case).
bool isModelEntryName(std::string_view name);

}  // namespace w3x
