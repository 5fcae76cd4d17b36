#pragma once
// Feeds the tunnel's swinging offset (RoadManager posX, posY) into a segment's material as the vector property
// "_OffSetV" = (posX, posY, 0, 0), every frame, on the renderer's own material copy. The desktop front-end bends
// what it draws by that vector (a curving tunnel). With includeChildren, every renderer below the segment (its
// walls, the coin or enemy on its floor) gets the same vector, so the whole segment bends as one.
#include "platform/engine/Engine.h"

namespace engine {
class MeshRenderer;
}

namespace Skylane {

class SetShaderForPartRoad : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> meshRenderer;  // the segment's own renderer (taken when it starts if unset)
    bool includeChildren = false;
    float OffShaderX = 0, OffShaderY = 0;
    engine::Vector4 vector;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace Skylane
