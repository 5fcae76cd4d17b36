#pragma once
// What runs before building starts: LevelIntro raises introCompleted once; TimedLevelIntro after `time` seconds.
#include <memory>

#include "core/utilities/Timer.h"
#include "platform/engine/Engine.h"

namespace TowerDefense::Level {

class LevelIntro : public engine::Component {
public:
    engine::Event<> introCompleted;

    void SafelyCallIntroCompleted() {
        if (introCompleted.HasSubscribers()) introCompleted.Raise();
    }
};

class TimedLevelIntro : public LevelIntro {
public:
    float time = 5;

    void OnCreate() override;
    void OnUpdate() override;

private:
    std::unique_ptr<Core::Utilities::Timer> m_Timer;
    bool m_Fired = false;
};

}  // namespace TowerDefense::Level
