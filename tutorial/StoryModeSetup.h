#pragma once
// Tells the scene's listeners, when a story scene starts, that its game is set up: it raises the runner game
// manager's CompleteLoadingModel (FinishLoading), on which the controls tutorial starts its check.
//
// The persistent runner game manager prepares its one game when the application starts, before the player has
// reached any story scene; without this a tutorial in a scene entered from the menu would never be checked.
// Started straight into the scene, the manager's own first preparation raises the event too, in the same frame;
// the tutorial's check is the same both times.
#include "platform/engine/Engine.h"

class StoryModeSetup : public engine::Component {
public:
    void OnStart() override;
};
