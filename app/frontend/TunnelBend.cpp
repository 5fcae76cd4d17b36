#include "app/frontend/TunnelBend.h"

#include <string>

#include "platform/render/Material.h"

namespace app::frontend {

namespace {
const std::string k_BendProperty = "_OffSetV";
}

engine::Matrix4x4 TunnelBend(const engine::Material& m, const engine::Matrix4x4& modelView) {
    if (!m.HasProperty(k_BendProperty)) return modelView;
    const engine::Vector4 offset = m.GetVector(k_BendProperty);
    const float bx = offset.x * k_TunnelBendPerUnit, by = -offset.y * k_TunnelBendPerUnit;
    const float z0 = modelView.m[3][2];  // the object's origin, depth in view space
    if (z0 <= 0) return modelView;
    // The tangent of b * z^2 at z0: b * (2 z0 z - z0^2), as a shear along z plus a shift.
    engine::Matrix4x4 bend = engine::Matrix4x4::Identity();
    bend.m[2][0] = 2 * bx * z0;
    bend.m[2][1] = 2 * by * z0;
    bend.m[3][0] = -bx * z0 * z0;
    bend.m[3][1] = -by * z0 * z0;
    return bend * modelView;
}

}  // namespace app::frontend
