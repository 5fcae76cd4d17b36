#pragma once
// Raises a scene-bound event once, when the scene starts (so a scene can bind set-up calls, such as one
// more enemy to defeat, without code).
#include "platform/engine/Engine.h"

class SceneStartEvent : public engine::Component {
public:
    engine::SceneEvent OnSceneStart;
    void OnStart() override { OnSceneStart.Invoke(); }
};
