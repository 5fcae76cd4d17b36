/*
 * Flies the dragon through the tunnel, scores its progress and ends the flight when it hits an
 * enemy. Start-up gathers the components and sizes that movement needs, and the change to Playing
 * sets the point from which distance and speed are measured. From then on each frame scores first
 * and moves second, while physics callbacks handle pickups, passed enemies and the crash. Once
 * m_Crashed is set, updates and contacts are ignored until the object is gone.
 */
#include "runner/PlayerController.h"

#include "core/pools/Poolable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "runner/CameraController.h"
#include "runner/Character.h"
#include "runner/CoinManager.h"
#include "runner/GameManager.h"
#include "runner/InputManager.h"
#include "runner/RoadManager.h"
#include "runner/RunnerTags.h"
#include "runner/ScoreManager.h"
#include "runner/SoundManager.h"

namespace Skylane {

namespace {
const std::string k_PlayerColorProperty = "_Color";

// Gives nullptr both for a missing child and for a child without a renderer, so OnStart can check
// for either with one test.
engine::MeshRenderer* PlayerChildRenderer(engine::Transform& t, int index) {
    if (index >= t.childCount()) return nullptr;
    return t.GetChild(index).gameObject().GetComponent<engine::MeshRenderer>();
}
}  // namespace

void PlayerController::OnCreate() { TakeInstance(); }

// The event is static and outlives the dragon, so OnDisable must take this handler off again.
void PlayerController::OnEnable() { GameManager::GameStateChanged.Subscribe(this, &PlayerController::OnGameStateChanged); }

void PlayerController::OnDisable() {
    GameManager::GameStateChanged.Unsubscribe(this, &PlayerController::OnGameStateChanged);
}

void PlayerController::OnStart() {
    timeLast = 0;
    speed = 0;
    countItemSpeedUpTo = 0;

    auto* character = GetComponent<Character>();
    if (!character) throw engine::EngineError("[RUNNER] the runner dragon has no Character component");
    const engine::Color tint = character->charColor;
    engine::GameObject* effect = engine::World::Current().FindWithTag(Tags::CrashEffect);
    // The crash effect is a separate object found by its tag, not a child of the dragon, so it can
    // go on playing after the dragon is destroyed.
    particle = effect ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!particle) throw engine::EngineError("[RUNNER] no object tagged \"ParticleSystem\" with a ParticleSystem");
    particle->startColor = engine::Color{tint.r, tint.g, tint.b, 1};

    rigiBody = GetComponent<engine::Rigidbody>();
    m_Renderer0 = PlayerChildRenderer(transform(), 0);
    m_Renderer1 = PlayerChildRenderer(transform(), 1);
    if (!rigiBody || !m_Renderer0 || !m_Renderer1)
        throw engine::EngineError("[RUNNER] the runner dragon needs a Rigidbody and two children with a MeshRenderer");
    // The size comes from the first child's renderer alone; MoveByTouch uses it to keep the dragon
    // off the walls.
    const engine::Vector3 size = m_Renderer0->bounds().size();
    sizeX = size.x;
    sizeY = size.y;
    if (RoadManager* road = RoadManager::Instance()) {
        sizeXRoad = road->tunnelWidth;
        sizeYRoad = road->tunnelHeight;
    }
    if (GameManager* gm = GameManager::Instance()) speed = gm->minMoveSpeed;

    for (engine::Transform* child : transform().children())
        if (auto* trail = child->gameObject().GetComponent<engine::TrailRenderer>()) {
            trail->startColor = engine::Color{tint.r, tint.g, tint.b, 0.7f};
            trail->endColor = engine::Color{tint.r, tint.g, tint.b, 0};
        }
    // Scheduled last, so a dragon that failed one of the checks above never gets this call. The
    // method is given as text, which must stay equal to the name registered at the end.
    CallLater("DelayRun", 0.1f);
}

void PlayerController::Die() {
    if (PlayerDied.HasSubscribers()) PlayerDied.Raise();
}

void PlayerController::OnGameStateChanged(GameState newState, GameState /*oldState*/) {
    if (newState != GameState::Playing) return;
    // Fetched again here, so this handler does not depend on OnStart having run first.
    rigiBody = GetComponent<engine::Rigidbody>();
    // Distance-based speed counts from this point, so a new game begins at minMoveSpeed wherever
    // the dragon is.
    originalPosZ = transform().position().z;
    if (GameManager* gm = GameManager::Instance()) speed = gm->minMoveSpeed;
}

void PlayerController::OnUpdate() {
    if (m_Crashed || !isRun || !GameManager::IsPlaying()) return;
    GameManager& gm = *GameManager::Instance();
    const float z = transform().position().z;
    // At most one award per frame, and the next step is measured from the position reached: with a
    // step of 1, an award at z 1.2 puts the next one at 2.2.
    if (gm.GetScoreMode() == ScoreMode::Distance && z - prePosZ >= gm.DistanceGetScore()) {
        if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(gm.PlusScore());
        prePosZ = z;
    }
    MoveByTouch();
}

void PlayerController::MoveByTouch() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    for (engine::MeshRenderer* r : {m_Renderer0.get(), m_Renderer1.get()})
        if (r) r->material().SetColor(k_PlayerColorProperty, engine::Color::white());

    engine::Transform& t = transform();
    const float dt = engine::Time::deltaTime();
    // With minimum 3, maximum 10 and accelIndex 0.1, the speed is 5 after 20 units and stops
    // growing after 70. In Obstacle mode the speed is left as OnTriggerEnter set it.
    if (gm->AccelMode() == AccelerationMode::Distance)
        speed = engine::Mathf::Clamp(gm->minMoveSpeed + (t.position().z - originalPosZ) * gm->accelIndex,
                                     gm->minMoveSpeed, gm->maxMoveSpeed);
    // The move is built in a local copy and written once after clamping, so the transform never
    // holds a position beyond the limits.
    engine::Vector3 p = t.position() + t.forward() * (dt * speed);
    // Steering scales with speed: touchX 0.7 at speed 5 over 0.02 s moves the dragon 0.07
    // sideways.
    if (InputManager* input = InputManager::Instance(); input && input->touchX != 0) p.x += input->touchX * dt * speed;
    // Vertically the margin is the whole height of the dragon, sideways half its width.
    p.x = engine::Mathf::Clamp(p.x, sizeX / 2 - sizeXRoad / 2, sizeXRoad / 2 - sizeX / 2);
    // In a tunnel 4 high, a dragon 0.5 high stays between -1.5 and 1.5.
    p.y = engine::Mathf::Clamp(p.y, sizeY - sizeYRoad / 2, sizeYRoad / 2 - sizeY);
    t.SetPosition(p);
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (m_Crashed) return;
    engine::GameObject& item = other.gameObject();
    if (item.CompareTag(Tags::ItemSpeedUp)) {
        engine::World::Current().Destroy(&item);
        ++countItemSpeedUpTo;
        timeLast = engine::Time::time();
    }
    if (item.CompareTag(Tags::Gold)) {
        // Returned to its pool rather than destroyed, since PlaneController takes its coins from
        // there.
        Core::Utilities::Poolable::TryPool(item);
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->coin, false, true, 1.0f);
        if (CoinManager* coins = CoinManager::Instance()) coins->AddCoins(1);
    }
    if (item.CompareTag(Tags::Enemy)) {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        if (gm->GetScoreMode() == ScoreMode::Obstacle)
            if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(1);
        // Adds to the current speed, for example 3 to 3.1 with accelIndex 0.1. Distance mode is
        // excluded because MoveByTouch recomputes the speed there each frame.
        if (gm->AccelMode() == AccelerationMode::Obstacle)
            speed = engine::Mathf::Clamp(speed + gm->accelIndex, gm->minMoveSpeed, gm->maxMoveSpeed);
    }
}

void PlayerController::OnCollisionEnter(engine::Collision& collision) {
    if (m_Crashed || !collision.gameObject || !collision.gameObject->CompareTag(Tags::Enemy)) return;
    // Set before Die so that nothing the PlayerDied handlers cause, and no further contact before
    // the delayed destruction, can count as a second crash.
    m_Crashed = true;
    Die();
    engine::Transform& t = transform();
    engine::Vector3 p = t.position();
    // Steps back against the flight direction, by 0.1 at speed 5 and 0.02 s, and the effect is
    // then played at that same point.
    p.z -= speed * engine::Time::deltaTime();
    t.SetPosition(p);
    if (particle) {
        particle->transform().SetPosition(p);
        particle->Play();
    }
    // The short delay keeps this object alive while the rest of the callback runs.
    engine::World::Current().Destroy(&gameObject(), 0.05f);
    if (CameraController* camera = CameraController::Instance()) camera->ShakeCamera();
}

BW_COMPONENT(PlayerController, "PlayerController") {
    t.Setting("speed", &PlayerController::speed);
    t.Setting("particle", &PlayerController::particle);
    t.Setting("countItemSpeedUpTo", &PlayerController::countItemSpeedUpTo);
    t.Setting("timeLast", &PlayerController::timeLast);
    t.Setting("rigiBody", &PlayerController::rigiBody);
    t.Setting("sizeX", &PlayerController::sizeX);
    t.Setting("sizeY", &PlayerController::sizeY);
    t.Setting("sizeXRoad", &PlayerController::sizeXRoad);
    t.Setting("sizeYRoad", &PlayerController::sizeYRoad);
    t.Setting("prePosZ", &PlayerController::prePosZ);
    t.Setting("originalPosZ", &PlayerController::originalPosZ);
    t.Setting("isRun", &PlayerController::isRun);
    t.Property("crashed", &PlayerController::crashed);
    t.Method("DelayRun", &PlayerController::DelayRun);
    t.Method("Die", &PlayerController::Die);
}

}  // namespace Skylane
