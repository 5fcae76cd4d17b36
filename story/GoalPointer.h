#pragma once
// Shows the player the way: this object (an arrow in the world) hovers ahead of the player's dragon pointing at
// the nearest checkpoint left, or at the enemy dragon once every checkpoint is reached, or else at a fixed
// `target` (the race's finish); the HUD label names the goal and its distance. Hidden (its children) when there
// is nothing left to find. A flat arrow reads only from above or below: with `faceCamera` the arrow turns about its
// own pointing axis so that its up side (its face) leans towards the main camera.
#include <string>

#include "core/utilities/LabelLine.h"
#include "core/utilities/Thing.h"
#include "platform/engine/Engine.h"

namespace creature {
class Health;
}
namespace engine {
class Camera;
class Text;
}

class GoalPointer : public engine::Component {
public:
    Core::Utilities::ThingRuntimeSet* Set = nullptr;
    engine::Ref<creature::Health> enemy;
    engine::Ref<engine::Transform> target;
    std::string targetName = "Finish";
    engine::Ref<engine::Text> label;
    engine::Vector3 offset{0, 3.5f, 6};  // from the dragon, in its heading frame
    bool faceCamera = true;

    void OnLateUpdate() override;

    // Where it points now, for tests and --watch; (0, 0, 0) when it points nowhere.
    engine::Vector3 goal() const { return m_goal; }

private:
    void ShowArrow(bool shown);
    void Aim(engine::Vector3 at);
    engine::Vector3 m_goal;
    Core::Utilities::LabelLine m_label;
    engine::Ref<engine::Camera> m_camera;  // the main camera, looked up again only when it is gone
};
