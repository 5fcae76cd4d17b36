#pragma once
// The finish line of the dragon race (a trigger volume): the first of the player's dragon (tag "Player") and
// the rival to cross it decides the race. The player's controls go off, the runner game ends, and the result
// panel shows who won and the time since "GO!"; `audioSource` plays the victory or defeat sound (each optional).
#include <string>

#include "platform/engine/Engine.h"

class DragonRacingManager;

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}
namespace creature {
class AIControl;
}

class RaceFinish : public engine::Component {
public:
    engine::Ref<DragonRacingManager> race;
    engine::Ref<creature::AIControl> rival;
    engine::Ref<engine::GameObject> resultPanel;
    engine::Ref<engine::Text> resultText;
    std::string playerTag = "Player";
    engine::AudioClip* victorySound = nullptr;
    engine::AudioClip* defeatSound = nullptr;
    engine::Ref<engine::AudioSource> audioSource;

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool finished() const { return m_finished; }
    bool playerWon() const { return m_playerWon; }
    float raceTime() const { return m_time; }
    // "YOU WON!" or "YOU LOST!" and the time, as the panel shows it.
    static std::string ResultLine(bool playerWon, float seconds);

private:
    void Finish(bool playerWon);

    bool m_finished = false;
    bool m_playerWon = false;
    float m_time = 0;
};
