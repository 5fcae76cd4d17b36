/*
 * Advances a timer and fires its action in one step shared by both kinds, which differ in what
 * their Tick does with the result.
 */
#include "core/utilities/Timer.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Errors.h"

namespace Core::Utilities {

namespace {
constexpr float k_FallbackTime = 0.1f;
}

Timer::Timer(float newTime, std::function<void()> onElapsed) : m_Callback(std::move(onElapsed)) { SetTime(newTime); }

// Keeps the duration above zero for the division in normalizedProgress; NaN also fails the
// comparison.
void Timer::SetTime(float newTime) { m_Time = newTime > 0 ? newTime : k_FallbackTime; }

bool Timer::Tick(float deltaTime) { return AssessTime(deltaTime); }

bool Timer::AssessTime(float deltaTime) {
    m_CurrentTime += deltaTime;
    if (m_CurrentTime >= m_Time) {
        FireEvent();
        return true;
    }
    return false;
}

void Timer::FireEvent() {
    if (!m_Callback) throw engine::MissingReferenceError("Timer elapsed without a callback");
    m_Callback();
}

float Timer::normalizedProgress() const { return std::clamp(m_CurrentTime / m_Time, 0.0f, 1.0f); }

RepeatingTimer::RepeatingTimer(float time, std::function<void()> onElapsed) : Timer(time, std::move(onElapsed)) {}

bool RepeatingTimer::Tick(float deltaTime) {
    // The reset follows the action, so if the action throws, the time is kept and the next Tick
    // fires again.
    if (AssessTime(deltaTime)) m_CurrentTime = 0;
    return false;
}

}  // namespace Core::Utilities
