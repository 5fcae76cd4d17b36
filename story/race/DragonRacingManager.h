#pragma once
// Starts a dragon race: a countdown on screen with the player's controls off and the rival idle, then "GO!"
// and, one second later, both dragons released at the same moment. The release also starts a runner game
// (when the runner's game manager exists), which the finish line ends.
#include "platform/engine/Engine.h"

namespace engine {
class Text;
}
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

    void OnStart() override;
    bool raceStarted() const { return m_started; }
    // Game time of the release.
    float raceStartTime() const { return m_startTime; }

private:
    engine::Routine Countdown();
    bool m_started = false;
    float m_startTime = 0;
};
