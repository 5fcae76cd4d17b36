/*
 * Runs the start of a race as one coroutine, launched by OnStart, which also takes the player's
 * controls away. Countdown shows the numbers, waits between them, then gives the controls back,
 * wakes the rival and stamps the start time that the finish line measures from.
 */
#include "story/race/DragonRacingManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/packages/creature/AIControl.h"
#include "platform/packages/creature/PlayerInput.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"

void DragonRacingManager::OnStart() {
    // Countdown touches _inputRig only after its first wait, so the lookup below may follow the
    // launch.
    StartRoutine(Countdown());
    _inputRig = engine::World::Current().FindFirstObjectOfType<creature::PlayerInput>();
    if (_inputRig) _inputRig->SetEnabled(false);
}

engine::Routine DragonRacingManager::Countdown() {
    for (;;) {
        // Decided before the wait, so "GO!" also stays up for its second. From 3 the texts are 3,
        // 2, 1, GO! and the release comes after 4 seconds; from 0 it is "GO!" at once and release
        // after 1.
        bool counting = CountdownTime > 0;
        CountdownTimetxt->text = counting ? std::to_string(CountdownTime) : std::string("GO!");
        if (audioSource) audioSource->PlayOneShot(counting ? countdownSound : goSound);
        co_await engine::Seconds(1);
        if (!counting) break;
        --CountdownTime;
    }
    CountdownTimetxt->gameObject().SetActive(false);
    if (_inputRig) _inputRig->SetEnabled(true);
    if (ai) ai->StartAI();
    // From here RaceFinish accepts crossings.
    m_started = true;
    m_startTime = engine::Time::time();
    if (auto* runner = Skylane::GameManager::Instance()) runner->StartRoutine(runner->DelayStartGame());
}

BW_COMPONENT(DragonRacingManager, "DragonRacingManager") {
    t.Setting("CountdownTimetxt", &DragonRacingManager::CountdownTimetxt);
    t.Setting("CountdownTime", &DragonRacingManager::CountdownTime);
    t.Setting("_inputRig", &DragonRacingManager::_inputRig);
    t.Setting("ai", &DragonRacingManager::ai);
    t.Setting("audioSource", &DragonRacingManager::audioSource);
    t.Setting("countdownSound", &DragonRacingManager::countdownSound);
    t.Setting("goSound", &DragonRacingManager::goSound);
    t.Property("raceStarted", &DragonRacingManager::raceStarted);
    t.Property("raceStartTime", &DragonRacingManager::raceStartTime);
}
