/*
 * Puts a coin or an enemy on a tunnel segment's floor and hands it back to its pool later. Fill
 * makes the random choice and calls one of the two creators, which take a copy, place it and
 * attach it to the plane. Clear relies on that attachment, since it finds the item as the plane's
 * first child.
 */
#include "runner/PlaneController.h"

#include "core/pools/Poolable.h"
#include "runner/GameManager.h"
#include "runner/RoadManager.h"

namespace Skylane {

namespace {
constexpr float k_PlaneDefaultCoinFrequency = 0.1f;  // the game manager's default, when there is none
constexpr float k_PlaneDefaultTunnelSize = 4.0f;     // the road manager's default, when there is none
const std::string k_CoinNameSuffix = "object";
const std::string k_EnemyNamePrefix = "Enemy_";

engine::GameObject* TakeCopy(const engine::GameObject& original, engine::Vector3 position, engine::Transform& plane) {
    engine::GameObject* copy = Core::Utilities::Poolable::TryGetPoolable(original);
    // Placed in world space before being attached, so x and y are tunnel coordinates, not offsets
    // from the plane.
    copy->transform().SetPosition(position);
    copy->transform().SetParent(&plane, true);
    return copy;
}
}  // namespace

void PlaneController::OnCreate() {
    // A plane carries one coin or enemy at a time; the first one taken in play finds its place ready.
    transform().ReserveChildren(1);
}

void PlaneController::CreateItem() {
    if (!coin) throw engine::EngineError("[RUNNER] PlaneController has no coin template");
    const float x = engine::Random::Range(-1.0f, 1.0f), y = engine::Random::Range(-0.2f, 0.5f);
    engine::GameObject* copy = TakeCopy(*coin, engine::Vector3{x, y, transform().position().z}, transform());
    // A pooled coin may have been turned during its last use, so the template's rotation is put
    // back, after attaching so that the plane's own rotation does not alter it.
    copy->transform().SetRotation(coin->transform().rotation());
    copy->SetName(coin->name() + k_CoinNameSuffix);
}

void PlaneController::CreateEnemy() {
    if (listEnemys.empty()) throw engine::EngineError("[RUNNER] PlaneController has no enemy templates (listEnemys)");
    // The upper bound is the list size and is not itself drawn, so n is a valid index; the empty
    // list was ruled out above.
    const int n = engine::Random::Range(0, static_cast<int>(listEnemys.size()));
    const engine::Ref<engine::GameObject>& original = listEnemys[static_cast<std::size_t>(n)];
    if (!original) throw engine::EngineError("[RUNNER] PlaneController has an empty entry in listEnemys");
    RoadManager* road = RoadManager::Instance();
    const float w = road ? road->tunnelWidth : k_PlaneDefaultTunnelSize;
    const float h = road ? road->tunnelHeight : k_PlaneDefaultTunnelSize;
    // For a tunnel 4 wide, x falls between -1.5 and 1.5.
    const float x = engine::Random::Range(0.5f - w / 2, w / 2 - 0.5f), y = engine::Random::Range(0.5f - h / 2, h / 2 - 0.5f);
    engine::GameObject* copy = TakeCopy(*original, engine::Vector3{x, y, transform().position().z}, transform());
    // Single digits keep the name short enough to need no heap allocation.
    copy->SetName(k_EnemyNamePrefix + std::to_string(n));
}

void PlaneController::Fill(float rMax) {
    GameManager* gm = GameManager::Instance();
    const float frequency = gm ? gm->coinFrequency : k_PlaneDefaultCoinFrequency;
    // With rMax 0.99 and a frequency of 0.1, about one draw in ten gives a coin. An rMax at or
    // below the frequency always gives one.
    if (engine::Random::Range(0.0f, rMax) <= frequency) CreateItem();
    else CreateEnemy();
}

void PlaneController::Clear() {
    // The plane may be empty already, because a picked-up coin goes back to its pool from
    // PlayerController.
    if (transform().childCount() > 0) Core::Utilities::Poolable::TryPool(transform().GetChild(0).gameObject());
}

BW_COMPONENT(PlaneController, "PlaneController") {
    t.Setting("listEnemys", &PlaneController::listEnemys);
    t.Setting("coin", &PlaneController::coin);
    t.Method("CreateItem", &PlaneController::CreateItem);
    t.Method("CreateEnemy", &PlaneController::CreateEnemy);
    t.Method("Clear", &PlaneController::Clear);
}

}  // namespace Skylane
