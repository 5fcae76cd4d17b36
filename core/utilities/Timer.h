#pragma once
// Frame-driven timers: a Timer counts elapsed time and calls its action once the duration is reached.
//
// A timer runs while it is in a TimedBehaviour's active list (or while someone calls Tick on it). It does not
// reset itself: once elapsed, every further Tick calls the action again until Reset.
// RepeatingTimer restarts from 0 each time it elapses and never reports completion.
#include <functional>

namespace Core::Utilities {

class Timer {
public:
    Timer(float newTime, std::function<void()> onElapsed);
    virtual ~Timer() = default;

    // A duration of 0 or less becomes 0.1 seconds.
    void SetTime(float newTime);
    // Adds deltaTime; true when the timer elapsed on this call.
    virtual bool Tick(float deltaTime);
    void Reset() { m_CurrentTime = 0; }
    // Calls the action; throws engine::MissingReferenceError when the timer has none.
    void FireEvent();
    // Elapsed part of the duration, 0..1.
    float normalizedProgress() const;

    float time() const { return m_Time; }
    float currentTime() const { return m_CurrentTime; }

protected:
    // The shared step of Tick: advance, fire when the duration is reached.
    bool AssessTime(float deltaTime);

    std::function<void()> m_Callback;
    float m_Time = 0.1f;
    float m_CurrentTime = 0;
};

class RepeatingTimer : public Timer {
public:
    RepeatingTimer(float time, std::function<void()> onElapsed);

    // Fires at most once per call, drops time beyond the duration, and always returns false.
    bool Tick(float deltaTime) override;
};

}  // namespace Core::Utilities
