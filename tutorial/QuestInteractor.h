#pragma once
// The player's dragon's reach into the quest system: marks the quest objects whose trigger volumes it is in and,
// on the touch controls' interact button, interacts with them all, or uses the item in use on them.
//
// Needs a trigger collider on the same object. Targets are kept in the order they came into range; an object
// that entered through two colliders is listed twice. A target deactivated or destroyed while in range stays
// listed (and marked) until the next interaction cleans the list.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace quest {
class Interactable;
}

class QuestInteractor : public engine::Component {
public:
    std::string interactButton = "Fire2";

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnLateUpdate() override;

    void CleanTargetList();
    void Interact();

    const std::vector<engine::Ref<quest::Interactable>>& targets() const { return m_targets; }
    int targetCount() const { return static_cast<int>(m_targets.size()); }

private:
    std::vector<engine::Ref<quest::Interactable>> m_targets;
};
