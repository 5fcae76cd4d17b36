/*
 * Carries an attack from template to flight. The template overloads take an instance from the
 * pool, choose a firing point and pass both to the virtual single-instance Launch, where the
 * concrete launcher aims and fires it. PlayParticles then shows the muzzle effect towards the aim
 * point. SuperTowerLauncher also replaces the list overload, to fire once per attack, and runs a
 * life timer tied to the level's state.
 */
#include "towerdefense/towers/Launcher.h"

#include <algorithm>

#include "core/collections/Errors.h"
#include "core/pools/Poolable.h"
#include "platform/physics/Physics.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/projectiles/BallisticProjectile.h"
#include "towerdefense/projectiles/LinearProjectile.h"
#include "towerdefense/towers/AttackAffector.h"
#include "towerdefense/towers/HitscanAttack.h"

namespace TowerDefense::Towers {

using ActionGameFramework::Projectiles::BallisticFireMode;
using ActionGameFramework::Projectiles::BallisticProjectile;
using ActionGameFramework::Projectiles::Ballistics;
using ActionGameFramework::Projectiles::HomingLinearProjectile;
using Core::Utilities::Poolable;

void Launcher::Launch(Core::Health::Targetable* enemy, const engine::GameObject& attack, const FiringPoints& firingPoints) {
    engine::GameObject* instance = Poolable::TryGetPoolable(attack);
    if (!instance) return;
    Launch(enemy, *instance, *GetRandomTransform(firingPoints));
}

void Launcher::Launch(const TargetList& enemies, const engine::GameObject& attack, const FiringPoints& firingPoints) {
    if (enemies.empty() || firingPoints.empty()) return;
    // Targets share the firing points in turn: with two points, three live targets use points 0, 1
    // and 0. A removed target is skipped without using up a point.
    std::size_t point = 0;
    // By index: a launch may change the list (a hit that removes its target).
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        Core::Health::Targetable* enemy = enemies[i].get();
        if (!enemy) continue;
        engine::GameObject* instance = Poolable::TryGetPoolable(attack);
        // When the pool yields no instance, the remaining targets of this attack are given up too.
        if (!instance) return;
        Launch(enemy, *instance, *firingPoints[point]);
        point = (point + 1) % firingPoints.size();
    }
}

void Launcher::PlayParticles(const engine::Ref<engine::ParticleSystem>& particleSystemToPlay, engine::Vector3 origin,
                             engine::Vector3 lookPosition) {
    if (!particleSystemToPlay) return;
    engine::Transform& t = particleSystemToPlay->transform();
    t.SetPosition(origin);
    // Two points that almost coincide give no usable direction, so the effect keeps its present
    // rotation. The limit is on the squared length, so it means a distance of 0.0001.
    if ((lookPosition - origin).sqrMagnitude() > 1e-8f) t.LookAt(lookPosition);
    particleSystemToPlay->Play();
}

engine::Transform* Launcher::GetRandomTransform(const FiringPoints& launchPoints) {
    if (launchPoints.empty()) throw Core::Utilities::ArgumentError("launchPoints", "A launcher needs at least one firing point");
    // The index relies on Range leaving out its upper bound: three points give 0, 1 or 2.
    engine::Transform* t = launchPoints[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(launchPoints.size())))].get();
    // Callers dereference the result at once, so an unset entry is reported here instead of being
    // returned as null.
    if (!t) throw engine::MissingReferenceError("A launcher's firing point is empty");
    return t;
}

void HitscanLauncher::Launch(Core::Health::Targetable* enemy, engine::GameObject& attack, engine::Transform& firingPoint) {
    auto* hitscan = attack.GetComponent<HitscanAttack>();
    if (!hitscan) return;
    const engine::Vector3 origin = firingPoint.position();
    attack.transform().SetPosition(origin);
    hitscan->AttackEnemy(origin, enemy);
    // Without an enemy the look position equals the origin, which PlayParticles takes as a sign to
    // leave the rotation alone.
    PlayParticles(fireParticleSystem, origin, enemy ? enemy->position() : origin);
}

namespace {
// The shared start of the homing launches: the projectile with its target set, or null (logged, returned).
HomingLinearProjectile* PrepareHomingAttack(Core::Health::Targetable* enemy, engine::GameObject& attack) {
    auto* projectile = attack.GetComponent<HomingLinearProjectile>();
    if (!projectile) {
        engine::Log::Error("No HomingLinearProjectile attached to attack object");
        // Back to its pool: a live attack object nobody fires would be lost to the pool for good.
        Poolable::TryPool(attack);
        return nullptr;
    }
    projectile->SetHomingTarget(enemy);
    return projectile;
}

// Where the enemy will be when the projectile arrives, judged from its velocity and the
// projectile's start speed and acceleration. Without an enemy it returns the starting point, so
// there is no direction to aim in.
engine::Vector3 HomingAimPoint(const HomingLinearProjectile& projectile, engine::Vector3 from, Core::Health::Targetable* enemy) {
    if (!enemy) return from;
    return Ballistics::CalculateLinearLeadingTargetPoint(from, enemy->position(), enemy->velocity(), projectile.startSpeed,
                                                         projectile.acceleration, 2);
}
}  // namespace

void HomingLauncher::Launch(Core::Health::Targetable* enemy, engine::GameObject& attack, engine::Transform& firingPoint) {
    HomingLinearProjectile* projectile = PrepareHomingAttack(enemy, attack);
    if (!projectile) return;
    const engine::Vector3 origin = firingPoint.position();
    const engine::Vector3 aim = HomingAimPoint(*projectile, origin, enemy);
    // The aim point sets the opening direction. The homing target was already set by
    // PrepareHomingAttack, so the projectile knows whom to follow when it starts.
    projectile->FireAtPoint(origin, aim);
    PlayParticles(fireParticleSystem, origin, aim);
}

void BallisticLauncher::Launch(Core::Health::Targetable* enemy, engine::GameObject& attack, engine::Transform& firingPoint) {
    auto* projectile = attack.GetComponent<BallisticProjectile>();
    if (!projectile) {
        engine::Log::Error("No ballistic projectile attached to projectile");
        // Returned rather than destroyed: destroying a pooled object would leave a dead entry in its pool.
        Poolable::TryPool(attack);
        return;
    }
    const engine::Vector3 origin = firingPoint.position();
    // Without an enemy the shell is aimed at its own origin with zero target velocity, so the
    // calculations below still have defined input.
    const engine::Vector3 target = enemy ? enemy->position() : origin;
    const engine::Vector3 velocity = enemy ? enemy->velocity() : engine::Vector3{};
    const float gravity = engine::Physics::gravity().y;
    // The fire mode decides which quantity is fixed: the launch speed in one case, the firing
    // angle in the other. The lead must be worked out from the same one the projectile will fly
    // with, or the shell would be aimed at the wrong place.
    const engine::Vector3 aim =
        projectile->fireMode == BallisticFireMode::UseLaunchSpeed
            ? Ballistics::CalculateBallisticLeadingTargetPointWithSpeed(origin, target, velocity, projectile->startSpeed,
                                                                        projectile->arcPreference, gravity, 4)
            : Ballistics::CalculateBallisticLeadingTargetPointWithAngle(origin, target, velocity, projectile->firingAngle,
                                                                        projectile->arcPreference, gravity, 4);
    projectile->FireAtPoint(origin, aim);
    // Keeps the shell from colliding with the level's environment on its arc. Without a level
    // manager there is no collider list, and this step is skipped.
    if (auto* level = Level::LevelManager::instance()) projectile->IgnoreCollision(level->environmentColliders);
    PlayParticles(fireParticleSystem, origin, aim);
}

// Fires one missile at a randomly chosen live target, however many are in range. Counting the live
// ones first gives them equal chances and avoids taking an instance from the pool when none is
// left.
void SuperTowerLauncher::Launch(const TargetList& enemies, const engine::GameObject& attack, const FiringPoints& firingPoints) {
    // Removed targets (absent until the targetter's next update) are not candidates.
    const int live = static_cast<int>(std::count_if(enemies.begin(), enemies.end(), [](const auto& e) { return e.get(); }));
    if (live == 0) return;
    engine::GameObject* instance = Poolable::TryGetPoolable(attack);
    if (!instance) return;
    int pick = engine::Random::Range(0, live);
    Core::Health::Targetable* enemy = nullptr;
    // Walks the live entries until pick reaches zero. With A, a removed entry and C, live is 2; a
    // pick of 1 passes A, ignores the removed entry without counting it, and stops at C.
    for (const auto& e : enemies)
        if (e.get() && pick-- == 0) {
            enemy = e.get();
            break;
        }
    Launch(enemy, *instance, *GetRandomTransform(firingPoints));
}

// The missile leaves along the raised facing direction, not towards the enemy, and relies on its
// homing target to turn it. The enemy's predicted position serves the muzzle effect alone.
void SuperTowerLauncher::Launch(Core::Health::Targetable* enemy, engine::GameObject& attack, engine::Transform& firingPoint) {
    HomingLinearProjectile* projectile = PrepareHomingAttack(enemy, attack);
    if (!projectile) return;
    engine::Vector3 forward = transform().forward();
    // The turret's facing is preferred because it may differ from that of the launcher's own
    // object, which serves when there is no affector, targetter or turret.
    if (auto* affector = GetComponent<AttackAffector>(); affector && affector->towerTargetter && affector->towerTargetter->turret)
        forward = affector->towerTargetter->turret->forward();
    const engine::Vector3 origin = firingPoint.position();
    projectile->FireInDirection(origin, Ballistics::RaiseDirection(forward, fireVectorXRotationAdjustment));
    PlayParticles(fireParticleSystem, origin, HomingAimPoint(*projectile, origin, enemy));
}

void SuperTowerLauncher::StartLifeTimer() {
    // Replaces any timer already running, so the countdown begins again from the full
    // towerLifeSpan.
    m_LifeTimer = std::make_unique<Core::Utilities::Timer>(towerLifeSpan, [this] { death.Invoke(); });
}

// Enabled during a fight, the countdown starts at once; otherwise it waits for the level to reach
// a spawning state. Without a level manager neither happens and the tower has no time limit.
void SuperTowerLauncher::OnEnable() {
    auto* level = Level::LevelManager::instance();
    if (!level) return;
    if (level->isFighting()) StartLifeTimer();
    else level->levelStateChanged.Subscribe(this, &SuperTowerLauncher::OnLevelStateChanged);
}

// Pairs with the subscription in OnEnable, so that a disabled launcher does not start its
// countdown on a later state change.
void SuperTowerLauncher::OnDisable() {
    if (auto* level = Level::LevelManager::instance())
        level->levelStateChanged.Unsubscribe(this, &SuperTowerLauncher::OnLevelStateChanged);
}

void SuperTowerLauncher::OnLevelStateChanged(Level::LevelState, Level::LevelState current) {
    if (current == Level::LevelState::SpawningEnemies || current == Level::LevelState::AllEnemiesSpawned) StartLifeTimer();
}

void SuperTowerLauncher::OnUpdate() {
    // There is no timer until a fight has begun, so time spent building does not count against the
    // life span.
    if (m_LifeTimer) m_LifeTimer->Tick(engine::Time::deltaTime());
}

BW_COMPONENT(Launcher, "Launcher") { t.Setting("fireParticleSystem", &Launcher::fireParticleSystem); }
BW_COMPONENT(HitscanLauncher, "HitscanLauncher") { t.Base<Launcher>(); }
BW_COMPONENT(HomingLauncher, "HomingLauncher") { t.Base<Launcher>(); }
BW_COMPONENT(BallisticLauncher, "BallisticLauncher") { t.Base<Launcher>(); }
BW_COMPONENT(SuperTowerLauncher, "SuperTowerLauncher") {
    t.Base<HomingLauncher>();
    t.Setting("towerLifeSpan", &SuperTowerLauncher::towerLifeSpan);
    t.Setting("fireVectorXRotationAdjustment", &SuperTowerLauncher::fireVectorXRotationAdjustment);
    t.Setting("death", &SuperTowerLauncher::death);
}

}  // namespace TowerDefense::Towers
