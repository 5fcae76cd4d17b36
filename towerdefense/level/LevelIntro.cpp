#include "towerdefense/level/LevelIntro.h"

namespace TowerDefense::Level {

void TimedLevelIntro::OnCreate() {
    m_Timer = std::make_unique<Core::Utilities::Timer>(time, [this] { m_Fired = true; });
}

void TimedLevelIntro::OnUpdate() {
    if (!m_Timer) return;
    m_Timer->Tick(engine::Time::deltaTime());
    if (m_Fired) {
        // Dropped first, so the intro completes exactly once even if a listener re-enters.
        m_Timer.reset();
        SafelyCallIntroCompleted();
    }
}

BW_COMPONENT(LevelIntro, "LevelIntro") { t.Method("SafelyCallIntroCompleted", &LevelIntro::SafelyCallIntroCompleted); }
BW_COMPONENT(TimedLevelIntro, "TimedLevelIntro") {
    t.Base<LevelIntro>();
    t.Setting("time", &TimedLevelIntro::time);
}

}  // namespace TowerDefense::Level
