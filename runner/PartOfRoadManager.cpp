/*
 * Sets a tunnel segment's walls and moves the segment ahead once the dragon has left it behind.
 * The segments share RoadManager's posBegin as the next free place: a recycled segment takes it,
 * refills its floor plane, and pushes it on for the next one.
 */
#include "runner/PartOfRoadManager.h"

#include "runner/GameManager.h"
#include "runner/PlaneController.h"
#include "runner/RoadManager.h"

namespace Skylane {

void PartOfRoadManager::OnStart() {
    RoadManager* road = RoadManager::Instance();
    const float w = road ? road->tunnelWidth : 4.0f, h = road ? road->tunnelHeight : 4.0f;
    if (left) left->transform().SetLocalPosition({-w / 2, 0, 0});
    if (right) right->transform().SetLocalPosition({w / 2, 0, 0});
    if (top) top->transform().SetLocalPosition({0, h / 2, 0});
    if (bot) bot->transform().SetLocalPosition({0, -h / 2, 0});
}

void PartOfRoadManager::OnFixedUpdate() {
    if (!GameManager::IsPlaying()) return;
    const engine::Ref<PlayerController>& dragon = GameManager::Instance()->playerController;
    RoadManager* road = RoadManager::Instance();
    if (!dragon || !road) return;
    engine::Transform& t = transform();
    engine::Vector3 p = t.position();
    // A dragon at z 45 and a segment at z 20 are 25 apart, so the segment moves.
    if (dragon->transform().position().z - p.z <= k_RecycleDistance) return;
    p.z = road->posBegin.z;
    t.SetPosition(p);
    if (t.childCount() > 0)
        if (auto* plane = t.GetChild(0).gameObject().GetComponent<PlaneController>()) {
            // Clearing comes before filling so that the plane carries one item at a time.
            plane->Clear();
            plane->Fill(0.99f);
        }
    // If posBegin.z was 100, this segment now sits at 100 and the next one goes to 109.97.
    road->posBegin.z += k_RecycleSpacing;
}

BW_COMPONENT(PartOfRoadManager, "PartOfRoadManager") {
    t.Setting("left", &PartOfRoadManager::left);
    t.Setting("right", &PartOfRoadManager::right);
    t.Setting("top", &PartOfRoadManager::top);
    t.Setting("bot", &PartOfRoadManager::bot);
}

}  // namespace Skylane
