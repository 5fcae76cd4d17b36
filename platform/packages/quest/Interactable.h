#pragma once
// A quest object the player can reach: it can be marked as targeted, unmarked, and interacted with; each raises
// a scene-bound event so the scene decides what the object shows or does.
#include "platform/engine/Engine.h"

namespace quest {

class Interactable : public engine::Component {
public:
    engine::SceneEvent OnMarked;
    engine::SceneEvent OnUnmarked;
    engine::SceneEvent OnInteract;

    // Marking counts: an object reached through two colliders stays marked until both have left.
    void Mark();
    void Unmark();
    void Interact();

    bool isMarked() const { return m_marks > 0; }
    int interactCount() const { return m_interactCount; }

private:
    int m_marks = 0;
    int m_interactCount = 0;
};

}  // namespace quest
