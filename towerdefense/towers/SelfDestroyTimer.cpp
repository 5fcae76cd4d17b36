/*
 * Counts down while enabled and, when the time runs out, raises death, pools the object and resets
 * the timer.
 */
#include "towerdefense/towers/SelfDestroyTimer.h"

#include "core/pools/Poolable.h"

namespace TowerDefense::Towers {

void SelfDestroyTimer::OnEnable() {
    if (timer) timer->Reset();
    else timer = std::make_unique<Core::Utilities::Timer>(time, [this] { m_Elapsed = true; });
}

void SelfDestroyTimer::OnUpdate() {
    if (!timer) return;
    // The timer's callback only sets this flag, so OnTimeEnd runs and resets the timer after Tick
    // has returned.
    m_Elapsed = false;
    timer->Tick(engine::Time::deltaTime());
    if (m_Elapsed) OnTimeEnd();
}

void SelfDestroyTimer::OnTimeEnd() {
    death.Invoke();
    Core::Utilities::Poolable::TryPool(gameObject());
    if (timer) timer->Reset();
}

BW_COMPONENT(SelfDestroyTimer, "SelfDestroyTimer") {
    t.Setting("time", &SelfDestroyTimer::time);
    t.Setting("death", &SelfDestroyTimer::death);
}

}  // namespace TowerDefense::Towers
