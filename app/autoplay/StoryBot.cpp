// Autoplay "story": flies the player's dragon through Level1 with the touch controls a player would use (a
// finger kept on the joystick, taps on fly, fire and melee), collects every checkpoint and star, shoots the
// enemy dragon, and prints the result the end screen recorded.
#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "app/Autoplay.h"
#include "app/autoplay/ScreenInput.h"
#include "app/autoplay/StoryPilot.h"
#include "core/game/GameManager.h"
#include "core/utilities/Star.h"
#include "core/utilities/Thing.h"
#include "platform/packages/creature/AIControl.h"
#include "platform/packages/creature/Dragon.h"
#include "platform/packages/creature/Health.h"
#include "platform/input/Input.h"
#include "platform/packages/creature/PlayerInput.h"
#include "story/LevelManagerNew.h"
#include "story/MyEndGameScreen.h"
#include "story/ThingMonitor.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Heading error at which the stick is pushed fully sideways; smaller errors turn in proportion, so
// 15 degrees gives half.
constexpr float k_FullTurnDegrees = 30;
constexpr float k_FullClimbMetres = 3;
// Serves twice: an enemy nearer than this becomes the steering target, and fire is used only
// within it.
constexpr float k_FireRange = 45;
constexpr float k_FireCone = 15;
constexpr float k_ResultWait = 3;  // seconds for the end screen to count the reward up

// Taps a touch button unless the previous tap on it is still under way (a tap takes two frames).
struct TouchButtonFinger {
    const engine::GameObject* button = nullptr;
    int finger = -1;

    void Tap() {
        // A finger id of 0 or more means the last press has not been lifted yet. A second press
        // now would overwrite that id, and the first touch would never be released.
        if (finger >= 0 || !button) return;
        std::optional<Vector2> at = app::ScreenInput::TouchPoint(*button);
        // A covered or hidden button is skipped without an error; a later call tries again.
        if (!at) return;
        finger = engine::Input::FreeFingerId();
        engine::Input::FeedTouchDown(finger, *at);
    }
    // Called once per frame after stepping: lifts a finger put down the frame before.
    void Lift() {
        if (finger < 0) return;
        engine::Input::FeedTouchUp(finger);
        finger = -1;
    }
};

struct Pilot {
    creature::PlayerInput* input = nullptr;
    creature::Dragon* dragon = nullptr;
    const engine::GameObject* joystick = nullptr;
    int stickFinger = -1;
    // World time in seconds. Until then SteerTo keeps the turn at zero but still climbs or dives.
    float escapeUntil = 0;  // flying straight to widen a circle that cannot reach its target

    // Keeps a finger on the joystick, `stick` radii off its centre.
    void Stick(Vector2 stick) {
        // When the joystick has no visible rectangle the call does nothing, and a finger already
        // down stays where it was.
        std::optional<engine::Rect> r = joystick ? app::ScreenInput::VisibleRect(*joystick) : std::nullopt;
        if (!r) return;
        float radius = std::min(r->width, r->height) / 2;
        // The first call only puts the finger down at the centre and ignores `stick`; the
        // deflection starts with the next call, as a drag from that point.
        if (stickFinger < 0) {
            std::optional<Vector2> centre = app::ScreenInput::TouchPoint(*joystick);
            if (!centre) return;
            stickFinger = engine::Input::FreeFingerId();
            engine::Input::FeedTouchDown(stickFinger, *centre);
            return;
        }
        // On a joystick 200 pixels square the radius is 100, so a stick of (1, 0) puts the finger
        // 95 pixels right of the centre, just inside the edge.
        engine::Input::FeedTouchMove(stickFinger, r->center() + stick * (0.95f * radius));
    }
    void LetGo() {
        if (stickFinger >= 0) engine::Input::FeedTouchUp(stickFinger);
        stickFinger = -1;
    }

    Vector3 position() const { return dragon->transform().position(); }

    // Signed heading error in degrees towards `point`, positive to the right.
    float Bearing(Vector3 point) const {
        Vector3 f = dragon->transform().forward();
        Vector3 to = point - position();
        // Yaw is measured from +z towards +x, hence x comes before z in atan2. Height is left out,
        // since SteerTo handles the climb separately.
        float yawHeading = std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
        float yawTo = std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg;
        // Takes the short way round: a heading of 170 and a target at -170 give +20, not -340.
        return engine::Mathf::DeltaAngle(yawHeading, yawTo);
    }

    void SteerTo(Vector3 point) {
        float now = engine::Time::time();
        Vector3 to = point - position();
        float flat = std::sqrt(to.x * to.x + to.z * to.z);
        float bearing = Bearing(point);
        // Radius is speed over turn rate in radians. At 10 units/s and 90 degrees/s it is about
        // 6.4, so a target more than 60 degrees off the heading and nearer than about 14 on the
        // level starts 0.8 s of straight flight. While that lasts, it is not extended.
        float turnRadius = dragon->forwardSpeed / (dragon->turnSpeed * engine::Mathf::Deg2Rad);
        // A target inside the turning circle is never reached by turning: fly on to widen the approach.
        if (now >= escapeUntil && std::fabs(bearing) > 60 && flat < 2.2f * turnRadius) escapeUntil = now + 0.8f;
        float turn = now < escapeUntil ? 0 : engine::Mathf::Clamp(bearing / k_FullTurnDegrees, -1.0f, 1.0f);
        // Only the height difference counts, whatever the distance: a target 1.5 above gives half
        // climb, and 3 or more gives full.
        float climb = engine::Mathf::Clamp(to.y / k_FullClimbMetres, -1.0f, 1.0f);
        Stick(Vector2{turn, climb});
    }
};

template <typename T>
std::vector<T*> Remaining(engine::World& world) {
    return world.FindObjectsOfType<T>();  // collected ones are inactive and not listed
}

template <typename T>
T* Nearest(const std::vector<T*>& items, Vector3 from) {
    // Stays null for an empty list, which the caller reads as nothing left to collect. On equal
    // distances the earlier item wins.
    T* best = nullptr;
    float bestDistance = 0;
    for (T* item : items) {
        float d = Vector3::Distance(item->transform().position(), from);
        if (!best || d < bestDistance) {
            best = item;
            bestDistance = d;
        }
    }
    return best;
}

creature::Health* LivingEnemy(engine::World& world) {
    // Returns the first enemy found alive, not the nearest one; AI objects without a Health
    // component are passed over.
    for (auto* ai : world.FindObjectsOfType<creature::AIControl>())
        if (auto* h = ai->GetComponent<creature::Health>(); h && !h->isDead()) return h;
    return nullptr;
}

}  // namespace

bool app::FlyStoryLevel(app::GameSession& session, std::ostream& out) {
    engine::World& world = session.world();
    session.Step();  // scene start: the chosen dragon is spawned

    Pilot pilot;
    pilot.input = world.FindFirstObjectOfType<creature::PlayerInput>();
    pilot.dragon = pilot.input ? pilot.input->GetComponent<creature::Dragon>() : nullptr;
    pilot.joystick = world.FindById("touch-joystick");
    TouchButtonFinger fly{world.FindById("touch-fly")}, fire{world.FindById("touch-fire")},
        melee{world.FindById("touch-melee")};
    auto* level = LevelManagerNew::instance();
    auto* monitor = world.FindFirstObjectOfType<ThingMonitor>();
    // The flight loop uses these pointers without further checks, so a missing one must end the
    // run here.
    if (!pilot.input || !pilot.dragon || !level || !monitor || !pilot.joystick || !fly.button || !fire.button ||
        !melee.button) {
        out << "story: Level1 has no player dragon, touch controls, level manager or checkpoint monitor\n";
        return false;
    }
    out << "story: Level1 with " << Remaining<Core::Utilities::Thing>(world).size() << " checkpoints, "
        << Remaining<Core::Utilities::Star>(world).size() << " stars and " << (LivingEnemy(world) ? 1 : 0)
        << " enemy dragon\n";

    // The press and the release each need a step before isFlying() is read, as the take-off is
    // judged by its result.
    fly.Tap();
    session.Step();
    fly.Lift();
    session.Step();
    if (!pilot.dragon->isFlying()) {
        out << "story: the fly button did not take the dragon up\n";
        return false;
    }
    // Compared with the world clock, not with time since take-off. The five seconds beyond
    // levelTime give the level room to end by itself before the bot gives up.
    float limit = static_cast<float>(monitor->levelTime) + 5;
    // Matches no real count, so the first pass prints the starting number; after that a line
    // appears only when the count changes.
    int checkpointsBefore = -1;
    while (!level->isGameOver() && engine::Time::time() < limit && !session.QuitRequested()) {
        // Looked up afresh each frame, because a step may collect items or kill the enemy.
        auto checkpoints = Remaining<Core::Utilities::Thing>(world);
        auto stars = Remaining<Core::Utilities::Star>(world);
        creature::Health* enemy = LivingEnemy(world);
        if (static_cast<int>(checkpoints.size()) != checkpointsBefore) {
            checkpointsBefore = static_cast<int>(checkpoints.size());
            out << "  t=" << engine::Time::time() << "s checkpoints left " << checkpointsBefore << "\n";
        }

        Vector3 here = pilot.position();
        // Held as plain components so that one nearest search can rank checkpoints and stars
        // together.
        std::vector<engine::Component*> goals;
        for (auto* c : checkpoints) goals.push_back(c);
        for (auto* s : stars) goals.push_back(s);
        engine::Component* goal = Nearest(goals, here);
        // An enemy within fire range takes precedence over collecting. A farther one is chased
        // only once no checkpoint or star is left.
        if (enemy && (!goal || Vector3::Distance(enemy->transform().position(), here) < k_FireRange)) {
            pilot.SteerTo(enemy->transform().position());
        } else if (goal) {
            pilot.SteerTo(goal->transform().position());
        } else {
            // Nothing left to fly to: the stick is centred while the loop waits for the level to
            // end.
            pilot.Stick({0, 0});
        }
        if (enemy) {
            Vector3 at = enemy->transform().position();
            float distance = Vector3::Distance(at, here);
            // Melee comes first when the enemy is close. Its reach is extended by the enemy's hit
            // radius, so a melee range of 4 and a radius of 2 strike from 6 away. Otherwise fire
            // needs both the range and a heading within 15 degrees to either side; height is not
            // part of that aim.
            if (distance <= pilot.dragon->meleeRange + enemy->hitRadius) melee.Tap();
            else if (distance < k_FireRange && std::fabs(pilot.Bearing(at)) < k_FireCone) fire.Tap();
        }
        session.Step();
        // Lifted only after the step, so the press lasts one frame. The release is read in the
        // next step, in which a new press may already follow. The joystick finger stays down
        // throughout.
        fire.Lift();
        melee.Lift();
    }
    pilot.LetGo();
    // Read before the extra wait, so the verdict is the one that stood when the flight loop ended.
    bool won = level->levelState() == MyLevelState::Win;
    session.StepSeconds(k_ResultWait);

    auto* screen = world.FindFirstObjectOfType<MyEndGameScreen>(true);
    // Fallback for when no end screen is found: one star still listed gives 3 - 1 = 2.
    int stars = 3 - static_cast<int>(Remaining<Core::Utilities::Star>(world).size());
    // "unfinished" covers a flight stopped by the time limit or a quit request while the level was
    // still undecided.
    out << "story: " << (won ? "won" : (level->isGameOver() ? "lost" : "unfinished")) << " Level1 at t="
        << engine::Time::time() << "s\n";
    out << "  stars: " << (screen ? screen->finalScore() : stars) << "\n";
    out << "  reward: " << (screen ? screen->lastReward() : 0) << "\n";
    if (auto* health = pilot.dragon->GetComponent<creature::Health>())
        out << "  dragon health: " << health->currentHealth() << " of " << health->maxHealth << "\n";
    if (auto* manager = Core::Game::GameManager::instance())
        out << "  balance: " << manager->GetCurrency() << "\n";
    else
        out << "  balance: unknown (no level-progress game manager)\n";
    // A win alone decides success; missed stars or a missing end screen do not turn it into a
    // failure.
    return won;
}

namespace {

int PlayStory(const app::SessionOptions& base, std::ostream& out) {
    app::SessionOptions options = base;
    // Replaces whatever scene the caller's options named; the remaining options are kept.
    options.scene = "Level1";
    app::GameSession session(options);
    return app::FlyStoryLevel(session, out) ? 0 : 1;
}

}  // namespace

BW_AUTOPLAY_MODE("story", "flies Level1: checkpoints, stars and the enemy dragon; prints stars, result and coins",
                 PlayStory);
