/*
 * Decides the race at the first valid crossing of the trigger. OnTriggerEnter works out which
 * dragon entered and calls Finish, which stores the result, stops the player and the runner game,
 * and presents the outcome. It relies on DragonRacingManager for the start flag and start time.
 */
#include "story/race/RaceFinish.h"

#include <cmath>
#include <iomanip>

#include "platform/audio/Audio.h"
#include "platform/packages/creature/AIControl.h"
#include "platform/packages/creature/PlayerInput.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"
#include "story/race/DragonRacingManager.h"

BW_COMPONENT(RaceFinish, "RaceFinish") {
    t.Setting("race", &RaceFinish::race);
    t.Setting("rival", &RaceFinish::rival);
    t.Setting("resultPanel", &RaceFinish::resultPanel);
    t.Setting("resultText", &RaceFinish::resultText);
    t.Setting("playerTag", &RaceFinish::playerTag);
    t.Setting("victorySound", &RaceFinish::victorySound);
    t.Setting("defeatSound", &RaceFinish::defeatSound);
    t.Setting("audioSource", &RaceFinish::audioSource);
    t.Property("finished", &RaceFinish::finished);
    t.Property("playerWon", &RaceFinish::playerWon);
    t.Property("raceTime", &RaceFinish::raceTime);
}

std::string RaceFinish::ResultLine(bool playerWon, float seconds) {
    // Rounds to tenths before printing: 12.34 becomes 123.4, then 123, then "12.3".
    float tenths = std::round(seconds * 10) / 10;
    return engine::Str(playerWon ? "YOU WON!" : "YOU LOST!", "\n", playerWon ? "Your time: " : "The rival's time: ",
                       std::fixed, std::setprecision(1), tenths, " s");
}

void RaceFinish::OnStart() {
    if (resultPanel) resultPanel->SetActive(false);
}

void RaceFinish::OnTriggerEnter(engine::Collider& other) {
    // The first result is final, and crossings before the release are ignored. With no race set, a
    // crossing counts at once.
    if (m_finished || (race && !race->raceStarted())) return;
    // The collider may sit on a child part of a dragon, so both the tag and the rival are compared
    // at the root of the hierarchy.
    engine::GameObject& root = other.transform().root().gameObject();
    if (root.CompareTag(playerTag)) Finish(true);
    else if (rival && &root == &rival->transform().root().gameObject()) Finish(false);
}

void RaceFinish::Finish(bool playerWon) {
    // Set before the calls below, so a further trigger entry finds the race already decided.
    m_finished = true;
    m_playerWon = playerWon;
    // Without a race there is no start time to subtract, and the game time itself is used.
    m_time = race ? engine::Time::time() - race->raceStartTime() : engine::Time::time();
    if (auto* input = engine::World::Current().FindFirstObjectOfType<creature::PlayerInput>()) input->SetEnabled(false);
    if (auto* runner = Skylane::GameManager::Instance()) runner->GameOver();
    if (resultText) resultText->text = ResultLine(playerWon, m_time);
    if (resultPanel) resultPanel->SetActive(true);
    if (audioSource) audioSource->PlayOneShot(playerWon ? victorySound : defeatSound);
    engine::Log::Info(engine::Str("[RACE] ", playerWon ? "won" : "lost", " in ", m_time, " s"));
}
