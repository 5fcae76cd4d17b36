#pragma once
// Sets attacks going: takes pooled attack objects and launches them from firing points at targets.
// HitscanLauncher strikes after a short delay; HomingLauncher fires homing projectiles at the leading point;
// BallisticLauncher lobs shells; SuperTowerLauncher fires one homing missile upwards per attack and raises
// `death` towerLifeSpan seconds after spawning started (or after it was enabled during spawning).
#include <memory>
#include <vector>

#include "core/utilities/Timer.h"
#include "platform/render/ParticleSystem.h"
#include "towerdefense/health/Targetable.h"
#include "towerdefense/level/LevelState.h"
#include "towerdefense/towers/Targetter.h"

namespace TowerDefense::Towers {

using TargetList = Targetter::TargetList;
using FiringPoints = std::vector<engine::Ref<engine::Transform>>;

class ILauncher {
public:
    virtual ~ILauncher() = default;
    // `attack` is an instance already taken from its pool.
    virtual void Launch(Core::Health::Targetable* enemy, engine::GameObject& attack, engine::Transform& firingPoint) = 0;
    // `attack` is the template; an instance is taken per target.
    virtual void Launch(Core::Health::Targetable* enemy, const engine::GameObject& attack, const FiringPoints& firingPoints) = 0;
    virtual void Launch(const TargetList& enemies, const engine::GameObject& attack, const FiringPoints& firingPoints) = 0;
};

class Launcher : public engine::Component, public ILauncher {
public:
    engine::Ref<engine::ParticleSystem> fireParticleSystem;

    using ILauncher::Launch;
    void Launch(Core::Health::Targetable* enemy, const engine::GameObject& attack, const FiringPoints& firingPoints) override;
    void Launch(const TargetList& enemies, const engine::GameObject& attack, const FiringPoints& firingPoints) override;

    static void PlayParticles(const engine::Ref<engine::ParticleSystem>& particleSystemToPlay, engine::Vector3 origin,
                              engine::Vector3 lookPosition);
    // A uniformly random entry; throws for an empty list.
    static engine::Transform* GetRandomTransform(const FiringPoints& launchPoints);
};

class HitscanLauncher : public Launcher {
public:
    using Launcher::Launch;
    void Launch(Core::Health::Targetable* enemy, engine::GameObject& attack, engine::Transform& firingPoint) override;
};

class HomingLauncher : public Launcher {
public:
    using Launcher::Launch;
    void Launch(Core::Health::Targetable* enemy, engine::GameObject& attack, engine::Transform& firingPoint) override;
};

class BallisticLauncher : public Launcher {
public:
    using Launcher::Launch;
    void Launch(Core::Health::Targetable* enemy, engine::GameObject& attack, engine::Transform& firingPoint) override;
};

class SuperTowerLauncher : public HomingLauncher {
public:
    float towerLifeSpan = 10;
    float fireVectorXRotationAdjustment = 45;
    engine::SceneEvent death;

    void Launch(const TargetList& enemies, const engine::GameObject& attack, const FiringPoints& firingPoints) override;
    void Launch(Core::Health::Targetable* enemy, engine::GameObject& attack, engine::Transform& firingPoint) override;
    using Launcher::Launch;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void OnLevelStateChanged(Level::LevelState previous, Level::LevelState current);
    void StartLifeTimer();

    std::unique_ptr<Core::Utilities::Timer> m_LifeTimer;
};

}  // namespace TowerDefense::Towers
