#pragma once
// A speed item's setting holder: the first one created is Instance(); speedUpTo is kept for the scene's use
// (nothing reads it: picking up a speed item only counts it, see PlayerController).
#include "platform/engine/Engine.h"
#include "runner/FirstInstance.h"

namespace Skylane {

class SpeedUptoItem : public FirstInstance<SpeedUptoItem> {
public:
    float speedUpTo = 0;
    void OnCreate() override { TakeInstance(); }
};

}  // namespace Skylane
