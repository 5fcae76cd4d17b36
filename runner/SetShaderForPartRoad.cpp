/*
 * Copies RoadManager's posX and posY into the segment's material and, with includeChildren, walks
 * the transform tree to give the renderers below it the same vector. The children are looked up
 * again on each update, so a coin or enemy added or switched on later is picked up without
 * registering.
 */
#include "runner/SetShaderForPartRoad.h"

#include <string>

#include "platform/render/MeshRenderer.h"
#include "runner/RoadManager.h"

namespace Skylane {

namespace {
const std::string k_OffsetProperty = "_OffSetV";

void SetOffsetBelow(engine::Transform& t, engine::Vector4 v) {
    for (engine::Transform* child : t.children()) {
        // Skips an inactive child together with everything under it. An active child without a
        // renderer is still descended into.
        if (!child->gameObject().activeSelf()) continue;
        if (auto* r = child->gameObject().GetComponent<engine::MeshRenderer>()) r->material().SetVector(k_OffsetProperty, v);
        SetOffsetBelow(*child, v);
    }
}
}  // namespace

void SetShaderForPartRoad::OnStart() {
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    OffShaderX = -20;
}

void SetShaderForPartRoad::OnUpdate() {
    RoadManager* road = RoadManager::Instance();
    // Without a RoadManager the material keeps the last vector it was given.
    if (!road) return;
    OffShaderX = road->posX;
    OffShaderY = road->posY;
    vector = engine::Vector4{road->posX, road->posY, 0, 0};
    // The segment's own renderer is optional; its children are still served without one.
    if (meshRenderer) meshRenderer->material().SetVector(k_OffsetProperty, vector);
    if (includeChildren) SetOffsetBelow(transform(), vector);
}

BW_COMPONENT(SetShaderForPartRoad, "SetShaderForPartRoad") {
    t.Setting("meshRenderer", &SetShaderForPartRoad::meshRenderer);
    t.Setting("includeChildren", &SetShaderForPartRoad::includeChildren);
    t.Setting("OffShaderX", &SetShaderForPartRoad::OffShaderX);
    t.Setting("OffShaderY", &SetShaderForPartRoad::OffShaderY);
    t.Setting("vector", &SetShaderForPartRoad::vector);
}

}  // namespace Skylane
