#pragma once
// Makes a checkpoint or star collectable: when the player's dragon flies into its trigger, the object is
// deactivated, which takes its Thing or Star out of the level's set.
#include <string>

#include "platform/engine/Engine.h"

class Collectable : public engine::Component {
public:
    // Only colliders of objects with this tag collect (the player's dragons are tagged so).
    std::string collectorTag = "Player";
    // The object taken out of play; this object when empty.
    engine::Ref<engine::GameObject> target;
    engine::SceneEvent OnCollected;

    void OnTriggerEnter(engine::Collider& other) override;
    // Collects as if the player had touched it.
    void Collect();
};
