#pragma once
// The heads-up counter of a story level: checkpoints and stars still in the level, and the level clock.
//
// Every frame it compares the sizes of its sets with the last frame's: a change rewrites the label, and a
// checkpoint count that drops to 0 raises AllDead (never after the clock ran out). The clock ticks once per
// second of game time from one second after scene start (a delayed call, so a time scale of 0 holds it);
// when it runs out with checkpoints left it raises timeCompleted, once.
//
// The labels show the count left, or with `showCollectedOfTotal` "collected / total", the total being the most
// members the set has held since the level began.
#include <string>

#include "core/utilities/LabelLine.h"
#include "core/utilities/Star.h"
#include "core/utilities/Thing.h"
#include "core/utilities/TimedBehaviour.h"
#include "platform/engine/Engine.h"

namespace engine {
class Text;
}

class ThingMonitor : public Core::Utilities::TimedBehaviour {
public:
    Core::Utilities::ThingRuntimeSet* Set = nullptr;
    Core::Utilities::StarsRuntimeSet* StarSet = nullptr;
    engine::SceneEvent AllDead;
    engine::SceneEvent timeCompleted;
    engine::Ref<engine::Text> CheckpointsText;
    engine::Ref<engine::Text> StarsText;
    engine::Ref<engine::Text> TimeText;
    int levelTime = 60;
    bool showCollectedOfTotal = false;

    int previousCount() const { return m_previousCount; }
    int previousCountStars() const { return m_previousCountStars; }
    int totalSeconds() const { return m_totalSeconds; }
    bool gameOver() const { return m_gameOver; }
    bool pause() const { return m_pause; }

    void OnEnable() override;
    void OnStart() override;
    // Takes the place of the timer step: this monitor runs no timers.
    void OnUpdate() override;

    // Toggles the clock: a first call pauses it, a second resumes it.
    void Pause() { m_pause = !m_pause; }
    void UpdateText();
    void UpdateStarsText();
    // The clock tick, called by name one second after the previous one.
    void SecondElapsed();

protected:
    virtual void Init();
    virtual void TimeElapsed();
    void SafelyBroadcastWaveCompletedEvent();

private:
    int CheckpointCount() const;
    int StarCount() const;
    void ShowCount(Core::Utilities::LabelLine& line, engine::Text* label, int count, int& total);

    int m_previousCount = -1;
    int m_previousCountStars = -1;
    int m_totalCheckpoints = 0;
    int m_totalStars = 0;
    int m_totalSeconds = 0;
    bool m_gameOver = false;
    bool m_pause = false;
    Core::Utilities::LabelLine m_checkpointsLine, m_starsLine, m_clockLine;
};
