#pragma once
// A box that cuts a hole in the navigation mesh (placed towers, gates), re-carved as it moves or toggles.
//
// Enabling, disabling, destroying, moving, rotating (about y) or resizing a carving obstacle re-carves the
// tiles it touches at the end of the frame's update (a large change may take one more frame). The hole is the
// box grown by the agent radius, reaching one agent height below the box. Agents whose path crossed it re-plan.
#include <cstdint>

#include "platform/engine/Component.h"

namespace engine {

class NavMeshObstacle : public Component {
public:
    Vector3 center;          // local to the transform
    Vector3 size = {1, 1, 1};
    bool carving = true;     // false: the obstacle leaves the mesh alone

    // True once the hole is cut into the mesh.
    bool isCarved() const { return m_carved; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;
    int m_listIndex = -1;
    unsigned int m_ref = 0;   // the tile cache's obstacle id
    bool m_carved = false;
    // The box last given to the mesh, to notice moves.
    Vector3 m_appliedCenter;
    Vector3 m_appliedHalf;
    float m_appliedYaw = 0;
    bool m_appliedCarving = false;
    // What the box was last worked out from (the transform's world-pose version, center and size): while they
    // stay the same the box does too, and is not worked out again.
    bool m_checked = false;
    std::uint32_t m_checkedPose = 0;
    Vector3 m_checkedCenter;
    Vector3 m_checkedSize;
};

}  // namespace engine
