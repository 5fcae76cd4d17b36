#pragma once
// Starts a dragon race: a countdown on screen with the player's controls off and the rival idle, then "GO!"
// and, one second later, both dragons released at the same moment. The release also starts a runner game
// (when the runner's game manager exists), which the finish line ends. Each number shown plays `countdownSound`
// and "GO!" `goSound` on `audioSource`, when set.
#include "platform/engine/Engine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}  // namespace engine
namespace creature {
class AIControl;
class PlayerInput;
}  // namespace creature

class DragonRacingManager : public engine::Component {
public:
    engine::Ref<engine::Text> CountdownTimetxt;
    int CountdownTime = 0;  // seconds; counts down during the countdown
    engine::Ref<creature::PlayerInput> _inputRig;  // found when the race starts
    engine::Ref<creature::AIControl> ai;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClip* countdownSound = nullptr;
    engine::AudioClip* goSound = nullptr;

    void OnStart() override;
    bool raceStarted() const { return m_started; }
    // Game time of the release.
    float raceStartTime() const { return m_startTime; }

private:
    engine::Routine Countdown();
    bool m_started = false;
    float m_startTime = 0;
};
