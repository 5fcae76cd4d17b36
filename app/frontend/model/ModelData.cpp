/*
 * Poses a model: samples the keys of one or two clips into a translation, rotation and scale per
 * node, mixes the two sets, and multiplies the results down the hierarchy into one model-space
 * matrix per node. The mixing is done on the separate parts, before matrices are built, so that
 * rotations can be blended spherically. It relies on the data the loader has checked: channel
 * nodes in range, at least one key per channel, parents stored before children.
 */
#include "app/frontend/model/ModelData.h"

#include <algorithm>
#include <cmath>

namespace app::frontend {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

// The channel's value at `time` (clamped to its keys): linear between keys, spherical for rotations.
Vector4 SampleChannel(const ModelChannel& c, float time) {
    // These two checks leave a time strictly between the first and last key, so upper_bound finds
    // a key with one before it. Times {0, 1, 3} at 1.5 give next 2, prev 1 and t = 0.5 / 2 = 0.25.
    if (time <= c.times.front()) return c.values.front();
    if (time >= c.times.back()) return c.values.back();
    const auto next = static_cast<std::size_t>(std::upper_bound(c.times.begin(), c.times.end(), time) - c.times.begin());
    const std::size_t prev = next - 1;
    const Vector4 a = c.values[prev], b = c.values[next];
    if (c.step) return a;
    const float span = c.times[next] - c.times[prev];
    const float t = span > 0 ? (time - c.times[prev]) / span : 0.0f;
    if (c.path == ChannelPath::Rotation) {
        const Quaternion q = Quaternion::Slerp({a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}, t);
        return {q.x, q.y, q.z, q.w};
    }
    return a + (b - a) * t;
}

}  // namespace

int ModelData::FindAnimation(const std::string& name) const {
    for (std::size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

struct LocalPlacement {
    Vector3 t, s;
    Quaternion r;
};

// The rest pose of every node with `clip`'s channels over it.
void PlaceNodes(const ModelData& model, ClipTime clip, std::vector<LocalPlacement>& locals) {
    locals.resize(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
        locals[i] = {model.nodes[i].translation, model.nodes[i].scale, model.nodes[i].rotation};
    // Any number that is no animation, -1 included, leaves the rest pose written above.
    if (clip.animation < 0 || clip.animation >= static_cast<int>(model.animations.size())) return;
    const ModelAnimation& anim = model.animations[static_cast<std::size_t>(clip.animation)];
    const float played = std::max(clip.time, 0.0f);
    // 2.5 seconds into a 2 second clip is 0.5 when looping and 2, the last key, when not.
    const float t = anim.duration <= 0 ? 0.0f : clip.loop ? std::fmod(played, anim.duration) : std::min(played, anim.duration);
    for (const ModelChannel& c : anim.channels) {
        const Vector4 v = SampleChannel(c, t);
        LocalPlacement& l = locals[static_cast<std::size_t>(c.node)];
        switch (c.path) {
            case ChannelPath::Translation: l.t = v.xyz(); break;
            case ChannelPath::Scale: l.s = v.xyz(); break;
            case ChannelPath::Rotation: l.r = Quaternion{v.x, v.y, v.z, v.w}.normalized(); break;
        }
    }
}

}  // namespace

void ModelData::Pose(ClipTime current, ClipTime previous, float weight, std::vector<engine::Matrix4x4>& out) const {
    out.resize(nodes.size());
    // Scratch that keeps its capacity between calls; each thread has its own.
    thread_local std::vector<LocalPlacement> locals, before;
    PlaceNodes(*this, current, locals);
    if (weight < 1 && previous.animation != current.animation) {
        PlaceNodes(*this, previous, before);
        const float w = std::max(weight, 0.0f);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            LocalPlacement& l = locals[i];
            const LocalPlacement& b = before[i];
            l = {b.t + (l.t - b.t) * w, b.s + (l.s - b.s) * w, Quaternion::Slerp(b.r, l.r, w)};
        }
    }
    // Parents come before their children.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const ModelNode& n = nodes[i];
        // A node given as a matrix ignores whatever was placed or blended for it.
        const engine::Matrix4x4 local = n.matrix ? *n.matrix : engine::Matrix4x4::TRS(locals[i].t, locals[i].r, locals[i].s);
        out[i] = n.parent >= 0 ? out[static_cast<std::size_t>(n.parent)] * local : local;
    }
}

}  // namespace app::frontend
