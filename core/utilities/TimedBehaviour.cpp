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

void TimedBehaviour::ReserveTimers(std::size_t count) {
    m_ActiveTimers.reserve(count);
    m_Ticking.reserve(count);
}

void TimedBehaviour::OnUpdate() {
    float dt = engine::Time::deltaTime();
    // Last started first, over the timers running when the pass began: an action may start, pause or stop
    // timers, and a removal must not shift an already ticked timer under the walk. A timer taken out during
    // the pass is skipped; one started during it waits for the next frame.
    // The copy reuses its storage from frame to frame, so a running wave allocates nothing per frame.
    m_Ticking.assign(m_ActiveTimers.begin(), m_ActiveTimers.end());
    for (auto it = m_Ticking.rbegin(); it != m_Ticking.rend(); ++it) {
        const std::shared_ptr<Timer>& timer = *it;
        if (std::find(m_ActiveTimers.begin(), m_ActiveTimers.end(), timer) == m_ActiveTimers.end()) continue;
        if (timer->Tick(dt)) StopTimer(timer);
    }
    m_Ticking.clear();
}

}  // namespace Core::Utilities
