/*
 * Tests a box against the view by marking, for each corner, the clip planes it lies beyond and
 * keeping the planes common to all.
 */
#include "app/frontend/ViewCull.h"

namespace app::frontend {

bool OutsideView(const engine::Matrix4x4& clipFromBox, const engine::Bounds& box) {
    const engine::Vector3 lo = box.min(), hi = box.max();
    // One bit per clip plane (left, right, bottom, top, near, far) the corner lies beyond.
    unsigned beyondAll = 0x3F;
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector4 p = clipFromBox * engine::Vector4{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                                                 corner & 4 ? hi.z : lo.z, 1};
        unsigned beyond = 0;
        if (p.x < -p.w) beyond |= 1;
        if (p.x > p.w) beyond |= 2;
        if (p.y < -p.w) beyond |= 4;
        if (p.y > p.w) beyond |= 8;
        if (p.z < -p.w) beyond |= 16;
        if (p.z > p.w) beyond |= 32;
        // Corners split between left and right share no plane, so the box is kept, since its
        // middle may cross the view.
        beyondAll &= beyond;
        if (!beyondAll) return false;
    }
    return beyondAll != 0;
}

}  // namespace app::frontend
