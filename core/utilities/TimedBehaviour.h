#pragma once
// Base of scene components that run timers: every frame it ticks its running timers with the frame's scaled
// delta time (so a time scale of 0 holds them), last started first.
//
// Timers are shared handles so the list can never outlive them. A one-shot Timer that elapses is stopped
// (time back to 0, out of the list); a RepeatingTimer stays until paused or stopped. Timers may be started,
// paused or stopped from inside a timer's action. Derived classes overriding OnUpdate call the base's first.
#include <memory>
#include <vector>

#include "core/utilities/Timer.h"
#include "platform/engine/Engine.h"

namespace Core::Utilities {

class TimedBehaviour : public engine::Component {
public:
    void OnUpdate() override;

    const std::vector<std::shared_ptr<Timer>>& activeTimers() const { return m_ActiveTimers; }

protected:
    // Appends the timer; a timer that is already running logs "Timer already exists!" and stays as it is.
    void StartTimer(std::shared_ptr<Timer> newTimer);
    // Takes the timer out of the list, keeping its accumulated time.
    void PauseTimer(const std::shared_ptr<Timer>& timer);
    // Resets the timer's accumulated time, then takes it out of the list.
    void StopTimer(const std::shared_ptr<Timer>& timer);
    // Room for `count` timers running at once, so starting them (and the frames that tick them) allocate nothing.
    void ReserveTimers(std::size_t count);

private:
    std::vector<std::shared_ptr<Timer>> m_ActiveTimers;
    std::vector<std::shared_ptr<Timer>> m_Ticking;  // the pass's copy of m_ActiveTimers, its storage kept
};

}  // namespace Core::Utilities
