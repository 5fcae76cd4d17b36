#pragma once
// A model as the window draws it, decoded from a glTF file and held in plain memory (no GL): meshes with their
// materials and pictures, the node hierarchy, and node animations that pose it at any time.
//
// Everything is in the engine's left-handed space (x right, y up, z forward): the loader mirrors glTF's
// right-handed x, so a model's front (+z in glTF) faces the engine's forward. Triangles wind so that
// cross(b - a, c - a) points along the outward normal, as the primitive meshes do.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace app::frontend {

struct ModelVertex {
    engine::Vector3 position;
    engine::Vector3 normal;
    float u = 0, v = 0;                  // texture coordinates, (0, 0) the picture's top-left corner
    float r = 1, g = 1, b = 1, a = 1;    // vertex colour, multiplied with the material's
};

struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    int material = -1;                   // index into ModelData::materials; -1 is plain white
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

struct ModelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
};

struct ModelMaterial {
    std::string name;
    engine::Color baseColor = engine::Color::white();
    engine::Vector3 emissive;
    int image = -1;  // index into ModelData::images; -1 without a picture
    bool repeat = true;  // the picture tiles rather than clamping at its edges
    bool blend = false;  // alpha mode BLEND: drawn see-through after the opaque surfaces
};

struct ModelNode {
    std::string name;
    int parent = -1;  // always an earlier node: nodes are stored parents first
    int mesh = -1;
    engine::Vector3 translation;
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vector3 scale{1, 1, 1};
    std::optional<engine::Matrix4x4> matrix;  // a node given as a matrix (never animated)
};

enum class ChannelPath { Translation, Rotation, Scale };

struct ModelChannel {
    int node = 0;
    ChannelPath path = ChannelPath::Rotation;
    bool step = false;         // holds each key until the next instead of blending
    std::vector<float> times;  // ascending, seconds
    std::vector<engine::Vector4> values;  // xyz (translation, scale) or a quaternion xyzw, one per time
};

struct ModelAnimation {
    std::string name;
    float duration = 0;  // the last key's time: the animation loops over it
    std::vector<ModelChannel> channels;
};

// One clip's part in a pose: the animation (-1: none, the rest pose), seconds into it, and whether it loops (else
// it holds its last key once played).
struct ClipTime {
    int animation = -1;
    float time = 0;
    bool loop = true;
};

struct ModelData {
    std::vector<ModelNode> nodes;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;
    std::vector<ModelAnimation> animations;
    engine::Bounds bounds;  // of every mesh in the rest pose

    // The animation of that name, or -1.
    int FindAnimation(const std::string& name) const;
    // Each node's placement in the model's space at `time` seconds into `animation` (looping; -1 is the rest
    // pose). `out` is resized to the node count; keeping it between calls avoids allocation.
    void Pose(int animation, float time, std::vector<engine::Matrix4x4>& out) const { Pose({animation, time}, {}, 1, out); }
    // The same for `current` blended over `previous` by `weight` (1: `current` alone, 0: `previous` alone), node by
    // node: translations and scales mixed linearly, rotations spherically.
    void Pose(ClipTime current, ClipTime previous, float weight, std::vector<engine::Matrix4x4>& out) const;
};

}  // namespace app::frontend
