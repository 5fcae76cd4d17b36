// The dragon stand-in: flight, combat, health, the player's controls, the AI and the shared assets.
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/Input.h"
#include "platform/packages/creature/AIControl.h"
#include "platform/packages/creature/Abilities.h"
#include "platform/packages/creature/Dragon.h"
#include "platform/packages/creature/Fireball.h"
#include "platform/packages/creature/FloatVariable.h"
#include "platform/packages/creature/Health.h"
#include "platform/packages/creature/PlayerInput.h"
#include "platform/packages/creature/TextEvent.h"
#include "platform/packages/touch/TouchInput.h"
#include "support/TestWorld.h"

using namespace engine;
using creature::AIControl;
using creature::Dragon;
using creature::Health;
using creature::PlayerInput;
using testing_support::EventRecorder;
using testing_support::TestWorld;

namespace {

// Plain pointers to one object and two of its components, so a test can act on them and read them
// back without a lookup.
struct Creature {
    GameObject* object;
    Dragon* dragon;
    Health* health;
};

// The position is set before the components are added, so neither is ever attached at the origin.
// The dragon starts without flight: left alone above the ground it falls, and a test that needs
// height calls SetFlying or sets gravity to 0.
Creature MakeDragon(TestWorld& w, const std::string& name, Vector3 position) {
    GameObject* go = w.Create(name);
    go->transform().SetPosition(position);
    auto* dragon = go->AddComponent<Dragon>();
    auto* health = go->AddComponent<Health>();
    return {go, dragon, health};
}

// The stages build on each other. With steps of 0.1 s, ten of them make one second, so the
// distance covered can be compared directly with a speed in units per second.
TEST(CreatureDragon, FlightCruisesTurnsClimbsAndSprints) {
    TestWorld w(0.1f);
    Creature c = MakeDragon(w, "d", {0, 10, 0});
    c.dragon->SetFlying(true);
    w.Step(10);  // 1 s at cruise speed, straight ahead
    EXPECT_NEAR(c.object->transform().position().z, c.dragon->forwardSpeed, 0.01f);
    EXPECT_NEAR(c.object->transform().position().y, 10, 0.01f);

    // Full stick up for one second. The first second was level at 10, so the height must now be 10
    // plus climbSpeed.
    c.dragon->SetJoystick({0, 1});
    w.Step(10);
    EXPECT_NEAR(c.object->transform().position().y, 10 + c.dragon->climbSpeed, 0.01f);

    c.dragon->SetJoystick({1, 0});
    w.Step(5);  // half a second at full stick turns right by half the turn speed
    EXPECT_NEAR(c.object->transform().eulerAngles().y, c.dragon->turnSpeed * 0.5f, 0.5f);

    // The stick is centred first, so the sprint is measured in straight, level flight.
    c.dragon->SetJoystick({0, 0});
    c.dragon->Sprint();
    w.Step();
    EXPECT_TRUE(c.dragon->isSprinting());
    EXPECT_FLOAT_EQ(c.dragon->currentSpeed(), c.dragon->forwardSpeed * c.dragon->sprintMultiplier);
    // Sprint was called just once, so it has to end by itself. The extra 0.2 s is two steps past
    // its duration.
    w.StepSeconds(c.dragon->sprintDuration + 0.2f);
    EXPECT_FALSE(c.dragon->isSprinting());
}

TEST(CreatureDragon, OnTheGroundItWalksJumpsAndLands) {
    TestWorld w(0.05f);
    Creature c = MakeDragon(w, "d", {0, 3, 0});
    w.StepSeconds(1);  // falls to the ground plane
    EXPECT_TRUE(c.dragon->isGrounded());
    // The height is exactly 0: landing puts the dragon on the plane, not a fraction of a step's
    // fall below it.
    EXPECT_FLOAT_EQ(c.object->transform().position().y, 0);

    c.dragon->Jump();
    w.Step(4);
    EXPECT_GT(c.object->transform().position().y, 0.5f);
    c.dragon->Jump();  // no second jump in the air
    w.StepSeconds(2);
    EXPECT_TRUE(c.dragon->isGrounded());

    // The axis that climbs in flight moves the dragon along z on foot. One second at full stick
    // gives about -walkSpeed, while the height must stay 0.
    c.dragon->SetJoystick({0, -1});  // walks backwards without flying
    w.StepSeconds(1);
    EXPECT_NEAR(c.object->transform().position().z, -c.dragon->walkSpeed, 0.3f);
    EXPECT_FLOAT_EQ(c.object->transform().position().y, 0);
}

TEST(CreatureCombat, FireballHitsTheFoeOnceAndNeverItsOwner) {
    TestWorld w(0.02f);
    Creature shooter = MakeDragon(w, "shooter", {0, 5, 0});
    Creature foe = MakeDragon(w, "foe", {0, 5, 20});
    // Neither dragon is flying, so without this both would drop from y 5 while the ball is under
    // way.
    shooter.dragon->gravity = 0;
    foe.dragon->gravity = 0;
    int deaths = 0;
    foe.health->died.Subscribe([&](Health&) { ++deaths; });
    // Revive follows the new maximum so that the current health starts at 30 too, which the damage
    // check below counts from.
    foe.health->maxHealth = 30;
    foe.health->Revive();

    EXPECT_TRUE(shooter.dragon->Fire());
    EXPECT_FALSE(shooter.dragon->Fire());  // cooling down
    // One second is enough for the ball to cross the 20 units to the foe. Since the second Fire
    // was refused, exactly one fireballDamage is missing afterwards, and the ball that hit is gone
    // from the world.
    w.StepSeconds(1);
    EXPECT_FLOAT_EQ(shooter.health->currentHealth(), shooter.health->maxHealth);
    EXPECT_FLOAT_EQ(foe.health->currentHealth(), 30 - shooter.dragon->fireballDamage);
    EXPECT_TRUE(w->FindObjectsOfType<creature::Fireball>().empty());

    // By now two seconds have passed since the first shot, so the cooldown is over. The second hit
    // brings the foe from 30 minus one fireballDamage to its death, which is announced once.
    w.StepSeconds(1);
    EXPECT_TRUE(shooter.dragon->Fire());
    w.StepSeconds(1);
    EXPECT_TRUE(foe.health->isDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(foe.dragon->Fire());  // the dead do not fight
}

TEST(CreatureCombat, FireballLeadsACrossingFoe) {
    TestWorld w(0.02f);
    Creature shooter = MakeDragon(w, "shooter", {0, 5, 0});
    Creature foe = MakeDragon(w, "foe", {-3, 5, 30});
    // Only the shooter needs its gravity off; the foe flies, and flight holds its height.
    shooter.dragon->gravity = 0;
    foe.object->transform().SetEulerAngles({0, 90, 0});  // crossing from left to right at cruise speed
    foe.dragon->SetFlying(true);
    // Two steps set the foe moving along x before the shot. The ball needs time to cover 30 units,
    // so one aimed at where the foe is now would arrive behind it.
    w.Step(2);
    EXPECT_TRUE(shooter.dragon->Fire());
    w.StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(foe.health->currentHealth(), foe.health->maxHealth - shooter.dragon->fireballDamage);
}

TEST(CreatureCombat, MeleeReachesOnlyCloseFoesAndSpreadLaunchesThree) {
    TestWorld w(0.02f);
    Creature a = MakeDragon(w, "a", {0, 0, 0});
    Creature b = MakeDragon(w, "b", {0, 0, 10});
    EXPECT_FALSE(a.dragon->Melee());
    // From 10 units, where the first swing missed, to 2, which is within reach.
    b.object->transform().SetPosition({0, 0, 2});
    w.StepSeconds(1);  // melee cooldown
    EXPECT_TRUE(a.dragon->Melee());
    EXPECT_FLOAT_EQ(b.health->currentHealth(), b.health->maxHealth - a.dragon->meleeDamage);

    b.object->SetActive(false);  // nothing to aim at or hit: the balls fly on
    a.dragon->ToggleFireMode();
    EXPECT_EQ(a.dragon->fireMode(), creature::FireMode::Spread);
    EXPECT_TRUE(a.dragon->Fire());
    // Counted before any step is run, so Fire itself must have created all three balls and none
    // can have expired yet.
    EXPECT_EQ(w->FindObjectsOfType<creature::Fireball>().size(), 3u);
}

TEST(CreatureHealth, DeathIsAnnouncedOnceToCodeAndScene) {
    TestWorld w;
    // Two more Health components serve as counters. Each OnDeath takes 1 from "counter" and each
    // OnDamaged takes 1 from "hits", so 10 minus their health is the number of times the event was
    // heard.
    w.Load(R"({"objects": [
      {"id": "foe", "components": [{"type": "Health", "maxHealth": 50, "deactivateOnDeath": true,
        "OnDeath": [{"target": "#counter/Health", "method": "TakeDamage", "arg": 1}],
        "OnDamaged": [{"target": "#hits/Health", "method": "TakeDamage", "arg": 1}]}]},
      {"id": "counter", "components": [{"type": "Health", "maxHealth": 10}]},
      {"id": "hits", "components": [{"type": "Health", "maxHealth": 10}]}]})");
    auto* foe = w.Find<Health>("foe");
    auto* counter = w.Find<Health>("counter");
    foe->TakeDamage(20);
    EXPECT_FLOAT_EQ(foe->currentHealth(), 30);
    // 50 - 20 leaves 30, so this hit kills. The next hit and the Kill meet a foe already dead and
    // must raise neither event, leaving the counters at 10 - 1 = 9 and 10 - 2 = 8.
    foe->TakeDamage(100);
    foe->TakeDamage(100);
    foe->Kill();
    EXPECT_TRUE(foe->isDead());
    EXPECT_FLOAT_EQ(counter->currentHealth(), 9);  // the scene heard one death
    EXPECT_FLOAT_EQ(w.Find<Health>("hits")->currentHealth(), 8) << "two hits landed; those after death did not";
    // Death switched the foe off, yet Find still returns it by its id.
    EXPECT_FALSE(w.Find("foe")->activeSelf());
}

TEST(CreatureHealth, MaximumComesFromTheSharedVariable) {
    TestWorld w;
    // The asset is created before the scene is loaded, because the scene refers to it by this
    // name. No step follows the load: the health is already full at the variable's value.
    auto* variable = w->assets().Create<creature::FloatVariable>("abilities/health");
    variable->value = 250;
    w.Load(R"({"objects": [{"id": "d", "components": [{"type": "Health", "maxHealthVariable": "@abilities/health"}]}]})");
    EXPECT_FLOAT_EQ(w.Find<Health>("d")->currentHealth(), 250);
}

// A player loaded from a scene, with a listener on each of its events that records a label. Keys
// are off by default, so a test that calls the controls directly gets no input from the keyboard;
// the key test turns them on.
class CreaturePlayerInput : public ::testing::Test {
protected:
    void SetUp() override {
        w.Load(R"({"objects": [{"id": "player", "components": [
          {"type": "Dragon"}, {"type": "Health"}, {"type": "PlayerInput", "readKeys": false}]}]})");
        input = w.Find<PlayerInput>("player");
        dragon = w.Find<Dragon>("player");
        struct Hook {
            // A pointer to member lets one loop subscribe to all the events, whatever their names.
            SceneEvent PlayerInput::*event;
            const char* label;
        };
        for (Hook h : {Hook{&PlayerInput::OnJoystickMoved, "joystick"}, Hook{&PlayerInput::OnDodgeRight, "dodgeR"},
                       Hook{&PlayerInput::OnDodgeLeft, "dodgeL"}, Hook{&PlayerInput::OnJump, "jump"},
                       Hook{&PlayerInput::OnFly, "fly"}, Hook{&PlayerInput::OnSprint, "sprint"},
                       Hook{&PlayerInput::OnMelee, "melee"}, Hook{&PlayerInput::OnFire, "fire"},
                       Hook{&PlayerInput::OnFireMode, "fireMode"}}) {
            // The listener keeps its own copy of the label, because h is gone once its turn of the
            // loop ends.
            std::string label = h.label;
            (input->*h.event).AddListener([this, label] { rec.Record(label); });
        }
    }
    TestWorld w{0.05f};
    PlayerInput* input = nullptr;
    Dragon* dragon = nullptr;
    EventRecorder rec;
};

TEST_F(CreaturePlayerInput, EachControlDrivesTheDragonAndRaisesItsEvent) {
    // std::function takes the member functions as they are and calls them on the PlayerInput it is
    // given.
    struct Case {
        std::function<void(PlayerInput&)> press;
        const char* label;
    };
    const Case cases[] = {{&PlayerInput::DodgeRight, "dodgeR"}, {&PlayerInput::DodgeLeft, "dodgeL"},
                          {&PlayerInput::Jump, "jump"},         {&PlayerInput::ToggleFly, "fly"},
                          {&PlayerInput::Sprint, "sprint"},     {&PlayerInput::Melee, "melee"},
                          {&PlayerInput::Fire, "fire"},         {&PlayerInput::ToggleFireMode, "fireMode"}};
    for (const Case& c : cases) {
        rec.Clear();
        c.press(*input);
        // Checked before any step, so the event is raised within the call. Comparing the whole
        // list also shows that no other event came with it.
        EXPECT_EQ(rec.events(), std::vector<std::string>{c.label});
        w.StepSeconds(0.5f);
    }
    // Fly and fire mode were each toggled once in the table, so both must now differ from their
    // starting state.
    EXPECT_TRUE(dragon->isFlying());
    EXPECT_EQ(dragon->fireMode(), creature::FireMode::Spread);
}

TEST_F(CreaturePlayerInput, JoystickEventFiresWhenTheStickLeavesRest) {
    input->Joystick({0.5f, 0});
    w.Step(3);
    // Already away from rest, the stick moves further: the dragon gets the new y, but no second
    // event is raised.
    input->SetJoystickY(1);
    w.Step();
    EXPECT_EQ(rec.Count("joystick"), 1);
    EXPECT_FLOAT_EQ(dragon->joystick().y, 1);
    // Returning to rest raises nothing by itself. After a step there the next push leaves rest
    // again, making 1 + 1 = 2 events.
    input->Joystick({0, 0});
    w.Step();
    input->SetJoystickX(-1);
    w.Step();
    EXPECT_EQ(rec.Count("joystick"), 2);
}

TEST_F(CreaturePlayerInput, DisabledItIgnoresEveryControlAndStopsTheDragon) {
    input->Joystick({1, 1});
    w.Step();
    input->SetEnabled(false);
    // No step in between: disabling centres the dragon's stick at once, so it does not go on
    // moving with the last input.
    EXPECT_EQ(dragon->joystick().x, 0);
    // Drops the joystick event of the first push, so the list shows just what happens while
    // disabled.
    rec.Clear();
    input->Joystick({1, 0});
    input->Jump();
    input->ToggleFly();
    input->Fire();
    w.Step(5);
    EXPECT_TRUE(rec.events().empty());
    EXPECT_FALSE(dragon->isFlying());
    EXPECT_EQ(dragon->joystick().x, 0);
    input->SetEnabled(true);
    // One toggle must be enough to fly. Had the ignored one above been kept for later, the two
    // would cancel out.
    input->ToggleFly();
    EXPECT_TRUE(dragon->isFlying());
}

TEST_F(CreaturePlayerInput, KeysDriveTheDragonLikeTheButtons) {
    input->readKeys = true;
    struct Case {
        const char* key;
        const char* label;
    };
    for (Case c : {Case{"f", "fly"}, Case{"q", "fire"}, Case{"r", "fireMode"}, Case{"e", "melee"}, Case{"Space", "jump"},
                   Case{"z", "dodgeL"}, Case{"c", "dodgeR"}, Case{"x", "sprint"}}) {
        rec.Clear();
        Input::FeedKeyDown(c.key);
        // One step sees the key go down and the next sees it released. The count over both must be
        // 1, so a press acts once and its release adds nothing.
        w.Step();
        Input::FeedKeyUp(c.key);
        w.Step();
        EXPECT_EQ(rec.Count(c.label), 1) << c.key;
        w.StepSeconds(0.5f);
    }
    EXPECT_TRUE(dragon->isFlying());
    // A letter for left and an arrow for up: the two sets of keys combine into one stick at (-1,
    // 1).
    Input::FeedKeyDown("a");
    Input::FeedKeyDown("UpArrow");
    w.Step();
    EXPECT_EQ(dragon->joystick().x, -1);
    EXPECT_EQ(dragon->joystick().y, 1);
    Input::FeedReleaseAll();
    w.Step();
    EXPECT_EQ(dragon->joystick().x, 0);
}

TEST_F(CreaturePlayerInput, TouchControlsDriveTheDragonLikeTheKeys) {
    auto& touch = touchcontrols::TouchInput::Current();
    struct Case {
        const char* button;
        const char* label;
    };
    for (Case c : {Case{"Fly", "fly"}, Case{"Fire", "fire"}, Case{"FireMode", "fireMode"}, Case{"Melee", "melee"},
                   Case{"Jump", "jump"}, Case{"DodgeLeft", "dodgeL"}, Case{"DodgeRight", "dodgeR"}}) {
        rec.Clear();
        touch.Tap(c.button);
        // The count covers both steps, so one tap must not be taken twice.
        w.Step(2);
        EXPECT_EQ(rec.Count(c.label), 1) << c.button;
        w.StepSeconds(0.5f);
    }
    EXPECT_TRUE(dragon->isFlying());
    touch.Press("Sprint");  // held: the sprint lasts as long as the finger stays
    // Three times the length of a single sprint, so it must be renewed while the button is held.
    // The event is still raised just once, for the start.
    w.StepSeconds(3 * dragon->sprintDuration);
    EXPECT_TRUE(dragon->isSprinting());
    EXPECT_EQ(rec.Count("sprint"), 1);
    touch.Release("Sprint");
    touch.SetAxis("Horizontal", 0.5f);
    w.Step();
    EXPECT_FLOAT_EQ(dragon->joystick().x, 0.5f);
    EXPECT_EQ(rec.Count("joystick"), 1);
    touch.SetAxis("Horizontal", 0);
    w.Step();
    EXPECT_FLOAT_EQ(dragon->joystick().x, 0);
}

// Stamina, mana and breath: sprinting and fire spend them and stop when they run out, the shop's shared values
// set the maxima, and under water the breath runs out and the dragon drowns slowly.
TEST(CreatureAbilities, SprintSpendsStaminaFireSpendsManaAndBreathRunsOutUnderWater) {
    TestWorld w(0.05f);
    auto* mana = w->assets().Create<creature::FloatVariable>("abilities/mana");
    // The scene sets no maxMana of its own, so the 30 checked below can come only from this
    // variable.
    mana->value = 30;
    w.Load(R"({"objects": [
        {"id": "d", "transform": {"position": [0, 10, 0]}, "components": [{"type": "Dragon", "startFlying": true},
         {"type": "Health", "maxHealth": 100}, {"type": "Abilities", "maxStamina": 20, "sprintCost": 10,
          "manaVariable": "@abilities/mana", "fireballCost": 10, "manaRegen": 0, "lungCapacity": 5, "breathUse": 1,
          "drowningDamage": 10}]},
        {"id": "lake", "transform": {"position": [0, 0, 300]}, "components": [{"type": "Water", "size": [100, 100], "depth": 20}]}]})");
    auto* dragon = w.Find<Dragon>("d");
    auto* abilities = w.Find<creature::Abilities>("d");
    auto* health = w.Find<Health>("d");
    EXPECT_FLOAT_EQ(abilities->maxMana, 30) << "from the shop's value";

    // Stamina of 20 at 10 a second lasts 2 s, or 40 steps of 0.05 s. Sprint is called on each step
    // as a held button would, and the last ten calls find nothing left to spend.
    for (int i = 0; i < 50; ++i) {  // 2.5 s of holding sprint: 2 s of stamina
        dragon->Sprint();
        w.Step();
    }
    EXPECT_FALSE(dragon->isSprinting()) << "out of stamina";
    EXPECT_LT(abilities->stamina(), 1);
    w.StepSeconds(1);
    EXPECT_GT(abilities->stamina(), 0) << "it comes back while resting";

    int fired = 0;
    // Five tries, each a step longer apart than the cooldown, so a refusal can be due only to
    // mana. With no regeneration, 30 / 10 gives three shots and the last two fail.
    for (int i = 0; i < 5; ++i) {
        fired += dragon->Fire() ? 1 : 0;
        w.StepSeconds(dragon->fireCooldown + 0.05f);
    }
    EXPECT_EQ(fired, 3) << "30 mana for fireballs of 10";

    // Over the lake the dragon sinks below the surface: its bottom is the ground there.
    dragon->SetFlying(false);
    // The water spans z 250 to 350 with its surface at 0 and its bottom at -20, so the dragon
    // starts 8 below the surface. Breath goes at 1 a second: 5 - 4 leaves 1 after the first wait,
    // and the next wait uses that up and leaves about a second of drowning.
    dragon->transform().SetPosition({0, -8, 300});
    w.StepSeconds(4);
    EXPECT_TRUE(abilities->underWater());
    EXPECT_NEAR(abilities->breath(), 1, 0.1f);
    EXPECT_FLOAT_EQ(health->currentHealth(), 100) << "breath left";
    w.StepSeconds(2);
    EXPECT_FLOAT_EQ(abilities->breath(), 0);
    EXPECT_LT(health->currentHealth(), 100) << "drowning";
    EXPECT_FLOAT_EQ(dragon->transform().position().y, -20) << "on the lake's bottom";
    dragon->SetFlying(true);
    dragon->transform().SetPosition({0, 5, 300});
    w.StepSeconds(1);
    EXPECT_FALSE(abilities->underWater());
    EXPECT_FLOAT_EQ(abilities->breath(), 5) << "a breath of air refills the lungs";
}

TEST(CreatureAI, IdleUntilStartedThenFliesTheRouteAndAttacksThePlayer) {
    TestWorld w(0.05f);
    w.Load(R"({"objects": [
      {"id": "wp1", "transform": {"position": [0, 10, 40]}},
      {"id": "wp2", "transform": {"position": [40, 10, 40]}},
      {"id": "rival", "components": [{"type": "Dragon"}, {"type": "Health"},
        {"type": "AIControl", "waypoints": ["#wp1", "#wp2"], "loop": false, "attackPlayer": false}]},
      {"id": "player", "transform": {"position": [200, 0, 0]},
        "components": [{"type": "Dragon"}, {"type": "Health"}, {"type": "PlayerInput", "readKeys": false}]}]})");
    auto* ai = w.Find<AIControl>("rival");
    bool finished = false;
    ai->OnRouteFinished.AddListener([&] { finished = true; });
    // Two seconds without StartAI: the rival must not have moved at all, hence the exact
    // comparison.
    w.StepSeconds(2);
    EXPECT_EQ(w.Find("rival")->transform().position(), Vector3::zero());

    ai->StartAI();
    // The route is about 41 units to the first waypoint and 40 to the second. With loop off it
    // ends there and raises OnRouteFinished.
    w.StepSeconds(20);
    EXPECT_TRUE(finished);

    // Now let it hunt: the player flies into range and takes fire.
    ai->attackPlayer = true;
    // The route has ended, so the AI is started again, now with attacks allowed. The player is
    // then placed relative to the rival, 15 units along z, so the test does not depend on where
    // exactly the flight ended.
    ai->StartAI();
    w.Find("player")->transform().SetPosition(w.Find("rival")->transform().position() + Vector3{0, 0, 15});
    w.StepSeconds(5);
    EXPECT_LT(w.Find<Health>("player")->currentHealth(), w.Find<Health>("player")->maxHealth);
}

TEST(CreatureAssets, FloatVariableAndTextEventReachTheirListeners) {
    TestWorld w;
    auto* variable = w->assets().Create<creature::FloatVariable>("v");
    std::vector<float> seen;
    variable->valueChanged.Subscribe([&](float v) { seen.push_back(v); });
    variable->Increase(10);
    // A change of 0 must not be announced. The listener hears 10 and then 10 - 2.5 = 7.5, two
    // values for three calls.
    variable->Increase(0);
    variable->Increase(-2.5f);
    EXPECT_FLOAT_EQ(variable->Value(), 7.5f);
    EXPECT_EQ(seen, (std::vector<float>{10, 7.5f}));

    auto* text = w->assets().Create<creature::TextEvent>("t");
    std::vector<std::string> heard;
    auto id = text->AddListener([&](const std::string& s) { heard.push_back(s); });
    text->Raise("150");
    text->RemoveListener(id);
    // With its listener removed the event still remembers the text, so lastText moves on to "90"
    // while the listener has heard only "150".
    text->Raise("90");
    EXPECT_EQ(heard, std::vector<std::string>{"150"});
    EXPECT_EQ(text->lastText(), "90");
}

}  // namespace
