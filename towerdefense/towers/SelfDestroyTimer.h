#pragma once
// Returns its object to its pool `time` seconds after it was enabled, raising `death` first.
#include <memory>

#include "core/utilities/Timer.h"
#include "platform/engine/Engine.h"

namespace TowerDefense::Towers {

class SelfDestroyTimer : public engine::Component {
public:
    float time = 5;
    engine::SceneEvent death;

    void OnEnable() override;
    void OnUpdate() override;

protected:
    virtual void OnTimeEnd();

    std::unique_ptr<Core::Utilities::Timer> timer;
    bool m_Elapsed = false;
};

}  // namespace TowerDefense::Towers
