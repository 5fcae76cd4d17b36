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

void ModelData::Pose(int animation, float time, std::vector<engine::Matrix4x4>& out) const {
    out.resize(nodes.size());
    // Local placements first (rest pose, then the animation's channels over it), then parents before children.
    struct Local {
        Vector3 t, s;
        Quaternion r;
    };
    thread_local std::vector<Local> locals;
    locals.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) locals[i] = {nodes[i].translation, nodes[i].scale, nodes[i].rotation};
    if (animation >= 0 && animation < static_cast<int>(animations.size())) {
        const ModelAnimation& anim = animations[static_cast<std::size_t>(animation)];
        const float t = anim.duration > 0 ? std::fmod(std::max(time, 0.0f), anim.duration) : 0.0f;
        for (const ModelChannel& c : anim.channels) {
            const Vector4 v = SampleChannel(c, t);
            Local& l = locals[static_cast<std::size_t>(c.node)];
            switch (c.path) {
                case ChannelPath::Translation: l.t = v.xyz(); break;
                case ChannelPath::Scale: l.s = v.xyz(); break;
                case ChannelPath::Rotation: l.r = Quaternion{v.x, v.y, v.z, v.w}.normalized(); break;
            }
        }
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const ModelNode& n = nodes[i];
        const engine::Matrix4x4 local = n.matrix ? *n.matrix : engine::Matrix4x4::TRS(locals[i].t, locals[i].r, locals[i].s);
        out[i] = n.parent >= 0 ? out[static_cast<std::size_t>(n.parent)] * local : local;
    }
}

}  // namespace app::frontend
