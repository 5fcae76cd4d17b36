#pragma once
// The runner's dragon: flies forward along z on its own while the game is Playing, steered sideways by the
// drag input, kept inside the tunnel, scored by distance (or by enemies passed), sped up by distance (or per
// enemy passed); picks up coins and speed items; crashes into enemies.
//
// Contract:
// - Needs, when it starts: an object tagged "ParticleSystem" with a ParticleSystem (the crash effect), a
//   Character component, a Rigidbody, and two children with a MeshRenderer (child 0's bounds give its size).
//   Without them it cannot start, says why in the log, and stays idle.
// - Idle until 0.1 s after it starts (DelayRun) and whenever the game state is not Playing. Subscribed to
//   GameManager::GameStateChanged while enabled.
// - The crash (a solid collision with an object tagged "Enemy") happens once: PlayerDied is raised once, the
//   dragon stops, its object is destroyed 0.05 s later and the camera shakes. Instance() is not cleared.
// - Solid collision reports need a dynamic body: the dragon's Rigidbody is dynamic, without gravity, with its
//   motion frozen; the dragon moves its own transform.
#include "platform/engine/Engine.h"
#include "runner/FirstInstance.h"
#include "runner/GameState.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace Skylane {

class PlayerController : public FirstInstance<PlayerController> {
public:
    // Raised when the dragon crashes.
    inline static engine::Event<> PlayerDied;

    float speed = 0;  // forward speed, units per second
    engine::Ref<engine::ParticleSystem> particle;
    int countItemSpeedUpTo = 0;
    float timeLast = 0;
    engine::Ref<engine::Rigidbody> rigiBody;
    float sizeX = 0, sizeY = 0;
    float sizeXRoad = 0, sizeYRoad = 0;
    float prePosZ = 0;
    float originalPosZ = 0;
    bool isRun = false;

    void DelayRun() { isRun = true; }
    // Raises PlayerDied when someone listens.
    void Die();
    void OnGameStateChanged(GameState newState, GameState oldState);
    // One frame of flight: speed, forward, sideways from the drag, kept in the tunnel.
    void MoveByTouch();
    bool crashed() const { return m_Crashed; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    bool m_Crashed = false;
    engine::Ref<engine::MeshRenderer> m_Renderer0, m_Renderer1;
};

}  // namespace Skylane
