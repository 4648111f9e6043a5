#pragma once

// A tiny model (.mdx) builder for the tests, the fuzz seeds and the
// benchmark: it writes the chunks of versions 800, 900 and 1000 from a short
// description, with every inclusive size counted here, on its own, so that a
// reader that counts them wrong disagrees with it. The bytes of the chunks
// the converter keeps as they are (MODL, SEQS, BONE...) are filler of the
// right size.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace w3x::testing {

struct BuiltLayer {
    std::int32_t textureId = 0;
    // Tracks of these tags, two keys each (KFC3's value is 3 floats).
    std::vector<std::string> tracks;
    std::uint32_t interpolation = 1;  // 2 and 3 add tangents to each key
};

struct BuiltMaterial {
    std::string shader;  // written only above version 800
    std::vector<BuiltLayer> layers = {BuiltLayer{}};
};

struct BuiltGeoset {
    std::uint32_t vertices = 3;
    bool matrixGroups = true;  // GNDX/MTGC/MATS filled, or all three empty
    bool tangents = false;     // TANG (above 800 only)
    bool skin = false;         // SKIN (above 800 only)
    std::uint32_t uvSets = 1;
    std::uint32_t sequenceExtents = 1;
};

struct BuiltModel {
    std::uint32_t version = 1000;
    std::uint32_t sequences = 2;
    std::uint32_t globalSequences = 1;
    std::uint32_t bones = 3;
    std::vector<std::string> textures = {"Textures\\Diffuse.blp"};
    std::vector<BuiltMaterial> materials = {BuiltMaterial{}};
    std::vector<BuiltGeoset> geosets = {BuiltGeoset{}};
    bool popcorn = false;      // CORN
    bool faceEffects = false;  // FAFX
    bool bindPose = false;     // BPOS
};

class ModelBytes {
public:
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
    }
    void f32(float f) {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        u32(v);
    }
    void u8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void tag(const char* t) { bytes_.append(t, 4); }
    void raw(const std::string& b) { bytes_ += b; }
    // A zero-padded fixed-size text field.
    void name(const std::string& text, std::size_t size) {
        std::string field = text.substr(0, size);
        field.resize(size, '\0');
        bytes_ += field;
    }
    // Bytes of a recognisable filler.
    void filler(std::size_t n, unsigned seed) {
        for (std::size_t i = 0; i < n; ++i) u8(static_cast<std::uint8_t>(seed * 31 + i * 7));
    }
    std::size_t size() const { return bytes_.size(); }
    // Writes `value` over the four bytes at `at` (a size counted afterwards).
    void patch(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>((value >> (8 * i)) & 0xffu);
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A chunk: tag, size, the body the callback writes.
template <class Body>
void builtChunk(ModelBytes& out, const char* tag, Body body) {
    out.tag(tag);
    const std::size_t at = out.size();
    out.u32(0);
    body();
    out.patch(at, static_cast<std::uint32_t>(out.size() - at - 4));
}

// An inclusive-size record: its size first, counting itself.
template <class Body>
void builtInclusive(ModelBytes& out, Body body) {
    const std::size_t at = out.size();
    out.u32(0);
    body();
    out.patch(at, static_cast<std::uint32_t>(out.size() - at));
}

inline void builtTrack(ModelBytes& out, const std::string& tag, std::uint32_t interpolation) {
    const int values = tag == "KFC3" ? 3 : 1;
    const int perKey = interpolation >= 2 ? 3 : 1;
    out.tag(tag.c_str());
    out.u32(2);
    out.u32(interpolation);
    out.u32(0xffffffffu);
    for (std::uint32_t key = 0; key < 2; ++key) {
        out.u32(key * 100);
        for (int i = 0; i < values * perKey; ++i) {
            if (tag == "KMTF") {
                out.u32(key);
            } else {
                out.f32(0.25f * static_cast<float>(key + i));
            }
        }
    }
}

inline void builtLayer(ModelBytes& out, const BuiltLayer& layer, std::uint32_t version) {
    builtInclusive(out, [&] {
        out.u32(1);  // filter mode: transparent
        out.u32(0);
        out.u32(static_cast<std::uint32_t>(layer.textureId));
        out.u32(0xffffffffu);
        out.u32(0);
        out.f32(1.0f);
        if (version > 800) out.f32(0.5f);  // emissive gain
        if (version > 900) {
            for (int i = 0; i < 5; ++i) out.f32(0.125f * static_cast<float>(i));  // fresnel
        }
        for (const std::string& tag : layer.tracks) builtTrack(out, tag, layer.interpolation);
    });
}

inline void builtMaterial(ModelBytes& out, const BuiltMaterial& material, std::uint32_t version) {
    builtInclusive(out, [&] {
        out.u32(0);  // priority plane
        out.u32(0);  // flags
        if (version > 800) out.name(material.shader, 80);
        out.tag("LAYS");
        out.u32(static_cast<std::uint32_t>(material.layers.size()));
        for (const BuiltLayer& layer : material.layers) builtLayer(out, layer, version);
    });
}

inline void builtGeoset(ModelBytes& out, const BuiltGeoset& g, std::uint32_t version, unsigned seed) {
    builtInclusive(out, [&] {
        const std::uint32_t n = g.vertices;
        out.tag("VRTX");
        out.u32(n);
        for (std::uint32_t i = 0; i < 3 * n; ++i) out.f32(static_cast<float>(seed + i));
        out.tag("NRMS");
        out.u32(n);
        for (std::uint32_t i = 0; i < 3 * n; ++i) out.f32(static_cast<float>(i) / 8.0f);
        out.tag("PTYP");
        out.u32(1);
        out.u32(4);  // triangles
        out.tag("PCNT");
        out.u32(1);
        out.u32(n);
        out.tag("PVTX");
        out.u32(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            out.u8(static_cast<std::uint8_t>(i & 0xff));
            out.u8(static_cast<std::uint8_t>(i >> 8));
        }
        out.tag("GNDX");
        out.u32(g.matrixGroups ? n : 0);
        if (g.matrixGroups) {
            for (std::uint32_t i = 0; i < n; ++i) out.u8(0);
        }
        out.tag("MTGC");
        out.u32(g.matrixGroups ? 1 : 0);
        if (g.matrixGroups) out.u32(1);
        out.tag("MATS");
        out.u32(g.matrixGroups ? 1 : 0);
        if (g.matrixGroups) out.u32(0);
        out.u32(0);  // material id
        out.u32(0);  // selection group
        out.u32(0);  // selection flags
        if (version > 800) {
            out.u32(0);  // LOD
            out.name("lod0", 80);
        }
        out.filler(28, seed);  // extent
        out.u32(g.sequenceExtents);
        out.filler(28 * g.sequenceExtents, seed + 1);
        if (version > 800 && g.tangents) {
            out.tag("TANG");
            out.u32(n);
            for (std::uint32_t i = 0; i < 4 * n; ++i) out.f32(1.0f);
        }
        if (version > 800 && g.skin) {
            out.tag("SKIN");
            out.u32(8 * n);
            // Vertex i: nodes 1, 2, 3, 4 with weights that put node 2 first,
            // node 4 second, node 1 third, node 3 (weight 0) never; every
            // second vertex on node 3 alone.
            for (std::uint32_t i = 0; i < n; ++i) {
                if (i % 2 == 0) {
                    for (std::uint8_t b : {1, 2, 3, 4, 60, 130, 0, 65}) out.u8(b);
                } else {
                    for (std::uint8_t b : {3, 0, 0, 0, 255, 0, 0, 0}) out.u8(b);
                }
            }
        }
        out.tag("UVAS");
        out.u32(g.uvSets);
        for (std::uint32_t s = 0; s < g.uvSets; ++s) {
            out.tag("UVBS");
            out.u32(n);
            for (std::uint32_t i = 0; i < 2 * n; ++i) out.f32(static_cast<float>(s + i) / 4.0f);
        }
    });
}

inline std::string buildModel(const BuiltModel& m) {
    ModelBytes out;
    out.tag("MDLX");
    builtChunk(out, "VERS", [&] { out.u32(m.version); });
    builtChunk(out, "MODL", [&] { out.filler(372, 1); });
    builtChunk(out, "SEQS", [&] { out.filler(132 * m.sequences, 2); });
    builtChunk(out, "GLBS", [&] { out.filler(4 * m.globalSequences, 3); });
    builtChunk(out, "MTLS", [&] {
        for (const BuiltMaterial& material : m.materials) builtMaterial(out, material, m.version);
    });
    builtChunk(out, "TEXS", [&] {
        for (const std::string& path : m.textures) {
            out.u32(0);
            out.name(path, 260);
            out.u32(0);
        }
    });
    builtChunk(out, "GEOS", [&] {
        unsigned seed = 10;
        for (const BuiltGeoset& g : m.geosets) builtGeoset(out, g, m.version, seed++);
    });
    builtChunk(out, "BONE", [&] {
        for (std::uint32_t b = 0; b < m.bones; ++b) {
            builtInclusive(out, [&] {
                out.name("Bone" + std::to_string(b), 80);
                out.u32(b);
                out.u32(0xffffffffu);
                out.u32(0x100);  // bone
            });
            out.u32(0xffffffffu);  // geoset id
            out.u32(0xffffffffu);  // geoset animation id
        }
    });
    builtChunk(out, "PIVT", [&] { out.filler(12 * m.bones, 4); });
    if (m.version > 800 && m.popcorn) builtChunk(out, "CORN", [&] { out.filler(64, 5); });
    if (m.version > 800 && m.faceEffects) builtChunk(out, "FAFX", [&] { out.filler(340, 6); });
    if (m.version > 800 && m.bindPose) {
        builtChunk(out, "BPOS", [&] {
            out.u32(m.bones);
            for (std::uint32_t i = 0; i < 12 * m.bones; ++i) out.f32(1.0f);
        });
    }
    return out.bytes();
}

// The HD prop: a shader-named material of six layers (diffuse,
// normal, ORM, emissive, team colour, environment), .dds textures, geosets
// with SKIN, TANG and matrix groups, a bind pose.
inline BuiltModel hdPropModel(std::uint32_t vertices, std::uint32_t geosets) {
    BuiltModel m;
    m.textures = {"Textures\\Prop_Diffuse.dds", "Textures\\Prop_Normal.dds", "Textures\\Prop_ORM.dds",
                  "Textures\\Prop_Emissive.dds", "ReplaceableTextures\\TeamColor\\TeamColor00.dds",
                  "ReplaceableTextures\\EnvironmentMap.dds"};
    BuiltMaterial hd;
    hd.shader = "Shader_HD_DefaultUnit";
    hd.layers.clear();
    for (std::int32_t t = 0; t < 6; ++t) hd.layers.push_back({t, {}, 1});
    m.materials = {hd};
    m.geosets.assign(geosets, BuiltGeoset{vertices, true, true, true, 1, 2});
    m.bindPose = true;
    return m;
}

}  // namespace w3x::testing
