// Health records, alignments, passive income and loot.
#include <gtest/gtest.h>

#include <functional>

#include "core/collections/Errors.h"
#include "support/TestWorld.h"
#include "towerdefense/health/DamageableBehaviour.h"
#include "towerdefense/health/DamageableListener.h"
#include "towerdefense/health/HealthVisualizer.h"
#include "towerdefense/health/SimpleAlignment.h"
#include "towerdefense/level/CurrencyGainer.h"

using namespace Core::Health;
using testing_support::EventRecorder;
using testing_support::TestWorld;

namespace {

// Player and enemy are each other's opponents, while neutral has none and is nobody's opponent.
// The links are addresses of members, so a Sides object has to stay where it was built.
struct Sides {
    SimpleAlignment player, enemy, neutral;
    Sides() {
        player.SetOpponents({&enemy});
        enemy.SetOpponents({&player});
    }
};

// Makes a record at full health. Init comes last because it works from the fields set above it.
// Listeners are added to the returned record, not in here.
Damageable Record(float health, IAlignmentProvider* alignment) {
    Damageable d;
    d.maxHealth = d.startingHealth = health;
    // The cast goes sideways from the alignment interface to the asset base class. A null
    // alignment stays null, which stands for a record without alignment.
    d.alignment.asset = dynamic_cast<engine::DataAsset*>(alignment);
    d.Init();
    return d;
}

// The handlers hold the recorder by reference, so it must outlive the last event of the record;
// the caller declares it first.
void Listen(Damageable& d, EventRecorder& events) {
    d.damaged.Subscribe([&](HealthChangeInfo) { events.Record("damaged"); });
    d.died.Subscribe([&](HealthChangeInfo) { events.Record("died"); });
    d.healthChanged.Subscribe([&](HealthChangeInfo) { events.Record("healthChanged"); });
}

}  // namespace

TEST(Damageable, DamageByAlignmentTable) {
    Sides s;
    // A hit is refused only when both sides have an alignment and the target isn't among the
    // source's opponents. The last row shows that a missing target alignment is enough: neutral
    // has no opponents, yet its hit counts.
    struct Case {
        const char* name;
        IAlignmentProvider* source;
        IAlignmentProvider* target;
        bool applied;
    } cases[] = {
        {"opponent harms", &s.player, &s.enemy, true},
        {"not an opponent", &s.neutral, &s.enemy, false},
        {"own side", &s.enemy, &s.enemy, false},
        {"no source alignment harms everything", nullptr, &s.enemy, true},
        {"no target alignment is harmed by everything", &s.neutral, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventRecorder events;
        Damageable d = Record(50, c.target);
        HealthChangeInfo info;
        EXPECT_EQ(d.TakeDamage(10, c.source, info), c.applied);
        EXPECT_FLOAT_EQ(d.currentHealth(), c.applied ? 40 : 50);
        // This holds for refused hits too: the info is filled in even when TakeDamage returns
        // false.
        EXPECT_FLOAT_EQ(info.oldHealth, 50);
        EXPECT_FLOAT_EQ(info.newHealth, 50);  // the record's info carries the health before the hit
    }
}

TEST(Damageable, OverkillStopsAtZeroDiesOnceAndFurtherDamageDoesNothing) {
    EventRecorder events;
    // Neither the record nor the hits below have an alignment, so only the health left can decide
    // whether damage counts.
    Damageable d = Record(30, nullptr);
    Listen(d, events);
    HealthChangeInfo info;
    EXPECT_TRUE(d.TakeDamage(100, nullptr, info));
    EXPECT_FLOAT_EQ(d.currentHealth(), 0);
    // 30 less 100 stops at 0, and the order is fixed: the health change first, then the damage,
    // then the death.
    EXPECT_EQ(events.events(), (std::vector<std::string>{"healthChanged", "damaged", "died"}));
    events.Clear();
    EXPECT_FALSE(d.TakeDamage(5, nullptr, info));
    EXPECT_TRUE(events.events().empty());
}

TEST(Damageable, SetHealthIsUnclampedAndNonPositiveMaximaAreIgnored) {
    EventRecorder events;
    Damageable d = Record(40, nullptr);
    // 80 is twice the maximum of 40 and is kept as it is.
    d.SetHealth(80);
    EXPECT_FLOAT_EQ(d.currentHealth(), 80);
    d.SetMaxHealth(0);
    d.SetMaxHealth(-5);
    // The form with a second argument is refused as well, and it must leave both the maximum and
    // the starting health at 40.
    d.SetMaxHealth(0, 3);
    EXPECT_FLOAT_EQ(d.maxHealth, 40);
    EXPECT_FLOAT_EQ(d.startingHealth, 40);
}

TEST(DamageableBehaviour, BlockedDamageStillRaisesHitAndKillOnTheDeadDoesNothing) {
    // Declared before the world, so the alignments outlive the component that points to them.
    Sides s;
    TestWorld w;
    auto* b = w.Create("target")->AddComponent<DamageableBehaviour>();
    b->configuration.alignment.asset = &s.enemy;
    EventRecorder events;
    b->hit.Subscribe([&](HitInfo) { events.Record("hit"); });
    b->died.Subscribe([&](DamageableBehaviour*) { events.Record("died"); });
    b->removed.Subscribe([&](DamageableBehaviour*) { events.Record("removed"); });
    // Neutral is no opponent of enemy, so health stays at its default of 100, yet the hit event is
    // raised.
    b->TakeDamage(10, {}, &s.neutral);
    EXPECT_FLOAT_EQ(b->currentHealth(), 100);
    b->Kill();
    b->Kill();
    // The one "hit" comes from the blocked damage, as Kill raises none. The first Kill gives
    // "died" and then "removed"; the second adds nothing.
    EXPECT_EQ(events.events(), (std::vector<std::string>{"hit", "died", "removed"}));
}

// A pooled enemy's listener is switched off and on with every life: it passes each event on once while enabled
// (never twice after being enabled again), nothing while disabled or switched off with its object.
TEST(DamageableListener, ForwardsOnceWhileEnabledAndNothingWhileOff) {
    TestWorld w;
    engine::GameObject* go = w.Create("enemy");
    auto* b = go->AddComponent<DamageableBehaviour>();
    auto* listener = go->AddComponent<DamageableListener>();
    EventRecorder events;
    listener->damaged.AddListener([&] { events.Record("damaged"); });
    listener->hit.AddListener([&] { events.Record("hit"); });
    listener->healthChanged.AddListener([&] { events.Record("healthChanged"); });
    // The steps build on each other, each starting from the state the one before left. Five hits
    // of 10 can't use up the default 100 health, so no hit is refused because the enemy is dead.
    struct Step {
        const char* what;
        std::function<void()> change;  // before a 10-point hit
        bool forwarded;
    } steps[] = {
        {"enabled from creation", [] {}, true},
        {"component disabled", [&] { listener->SetEnabled(false); }, false},
        {"enabled again", [&] { listener->SetEnabled(true); }, true},
        {"object switched off", [&] { go->SetActive(false); }, false},
        {"object on again, twice over", [&] { go->SetActive(true); go->SetActive(false); go->SetActive(true); }, true},
    };
    for (Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Cleared after the change, so only events from the hit itself are counted.
        events.Clear();
        b->TakeDamage(10, {}, nullptr);
        EXPECT_EQ(events.Count("hit"), step.forwarded ? 1 : 0);
        EXPECT_EQ(events.Count("damaged"), step.forwarded ? 1 : 0);
        EXPECT_EQ(events.Count("healthChanged"), step.forwarded ? 1 : 0);
    }
}

// A health bar shows the share of health left, hides at full health, and while shown faces the camera however
// its enemy turns, from the moment a hit shows it (a hit between frames included).
TEST(HealthVisualizer, ShownBarFollowsHealthAndFacesTheCameraFromTheHitOn) {
    TestWorld w;
    // The bar is a child of the enemy, so turning the enemy turns the bar with it unless the bar
    // corrects itself.
    w.Load(R"({"objects": [
      {"id": "camera", "tag": "MainCamera", "transform": {"rotation": [50, 20, 0]}, "components": [{"type": "Camera"}]},
      {"id": "enemy", "components": [{"type": "DamageableBehaviour",
                                      "configuration": {"maxHealth": 100, "startingHealth": 100}}]},
      {"id": "bar", "parent": "enemy", "transform": {"position": [0, 2, 0]},
       "components": [{"type": "HealthVisualizer", "healthBar": "#fill", "backgroundBar": "#back"}]},
      {"id": "fill", "parent": "bar"}, {"id": "back", "parent": "bar"}]})");
    w.Step();
    auto* enemy = w.Find<DamageableBehaviour>("enemy");
    engine::Transform& bar = w.Find("bar")->transform();
    engine::GameObject* fill = w.Find("fill");
    engine::GameObject* back = w.Find("back");
    // Read once, as nothing in this test turns the camera.
    const engine::Quaternion camera = w.Find("camera")->transform().rotation();
    auto facesCamera = [&] { return engine::Quaternion::Angle(bar.rotation(), camera) < 0.1f; };
    EXPECT_FALSE(fill->activeSelf());
    EXPECT_FALSE(back->activeSelf());

    // The enemy turns before the hit, so the bar is facing the wrong way when it appears. No frame
    // runs before the checks, so the hit itself must both show the bar and turn it.
    enemy->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    enemy->TakeDamage(25, {}, nullptr);  // between frames
    EXPECT_TRUE(fill->activeSelf());
    EXPECT_TRUE(back->activeSelf());
    // 25 of 100 health is gone, so the fill takes 0.75 of the width and the background the
    // remaining 0.25.
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 0.75f);
    EXPECT_FLOAT_EQ(back->transform().localScale().x, 0.25f);
    EXPECT_TRUE(facesCamera()) << "faced as soon as it shows";
    for (float yaw : {140.0f, 200.0f, 330.0f}) {
        SCOPED_TRACE(yaw);
        // The new yaw carries the bar off the camera's direction, and the single step that follows
        // has to bring it back.
        enemy->transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        w.Step();
        EXPECT_TRUE(facesCamera());
    }
}

TEST(CurrencyGainer, PaysItsAdditionAtItsRateAndRaisesItsOwnEventEvenForZero) {
    Core::Economy::Currency currency(0);
    int currencyEvents = 0, gainEvents = 0;
    currency.currencyChanged.Subscribe([&] { ++currencyEvents; });
    Core::Economy::CurrencyGainer gainer;
    gainer.currencyChanged.Subscribe([&](Core::Economy::CurrencyChangeInfo) { ++gainEvents; });
    // The repeating timer drops the time past each gain, so a gain every 2 s takes 121 frames of 1/60 s.
    gainer.Initialize(&currency, 5, 0.5f);
    // A rate of 0.5 a second means a gain every 2 s. Three gains take 3 * 121 = 363 frames, so 366
    // frames pay 3 * 5 = 15 and stop well short of a fourth.
    for (int i = 0; i < 366; ++i) gainer.Tick(1.0f / 60);
    EXPECT_EQ(currency.currentCurrency(), 15);
    EXPECT_EQ(gainEvents, 3);
    gainer.Initialize(&currency, 0, 1);
    // At one gain a second, 125 frames hold two gains of zero. The gainer's own count goes from 3
    // to 5, while the currency, which doesn't change, raises nothing and stays at 3 events.
    for (int i = 0; i < 125; ++i) gainer.Tick(1.0f / 60);
    EXPECT_EQ(currency.currentCurrency(), 15);
    EXPECT_EQ(gainEvents, 5);
    EXPECT_EQ(currencyEvents, 3);
    gainer.UpdateGainRate(0);
    // Ten seconds without a gain: a rate of zero stops the income rather than being refused.
    for (int i = 0; i < 600; ++i) gainer.Tick(1.0f / 60);
    EXPECT_EQ(gainEvents, 5);
    try {
        gainer.UpdateGainRate(-1);
        // FAIL returns from the test instead of throwing, so the handler below can't swallow it.
        FAIL() << "a negative rate must be refused";
    } catch (const Core::Utilities::ArgumentError& e) {
        EXPECT_EQ(e.parameter(), "currencyGainRate");
    }
}
