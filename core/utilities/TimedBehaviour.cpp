#include "core/utilities/TimedBehaviour.h"

#include <algorithm>

namespace Core::Utilities {

void TimedBehaviour::StartTimer(std::shared_ptr<Timer> newTimer) {
    if (!newTimer) return;
    if (std::find(m_ActiveTimers.begin(), m_ActiveTimers.end(), newTimer) != m_ActiveTimers.end()) {
        engine::Log::Warning("Timer already exists!");
        return;
    }
    m_ActiveTimers.push_back(std::move(newTimer));
}

void TimedBehaviour::PauseTimer(const std::shared_ptr<Timer>& timer) { std::erase(m_ActiveTimers, timer); }

void TimedBehaviour::StopTimer(const std::shared_ptr<Timer>& timer) {
    if (timer) timer->Reset();
    PauseTimer(timer);
}

void TimedBehaviour::OnUpdate() {
    float dt = engine::Time::deltaTime();
    // Backwards, so elapsed timers can leave during the pass; an action may also change the list, hence the
    // bounds test and holding the timer by value.
    for (std::size_t i = m_ActiveTimers.size(); i-- > 0;) {
        if (i >= m_ActiveTimers.size()) continue;
        std::shared_ptr<Timer> timer = m_ActiveTimers[i];
        if (timer->Tick(dt)) StopTimer(timer);
    }
}

}  // namespace Core::Utilities
