#pragma once
// A trigger volume on a water surface: whatever enters it activates the splash effect, which moves to the
// entering object when that object is on the splash layer.
#include "platform/engine/Engine.h"

class WaterSplash : public engine::Component {
public:
    static constexpr int k_SplashLayer = 20;

    engine::Ref<engine::GameObject> SplashPar;

    void OnTriggerEnter(engine::Collider& other) override;
};
