/*
 * Keeps a contact as a flag that OnUpdate acts on together with the height check, both ending in
 * ReturnToPool.
 */
#include "towerdefense/towers/ContactDestroyer.h"

#include "core/pools/Poolable.h"
#include "platform/physics/Collider.h"

namespace TowerDefense::Towers {

void ContactDestroyer::OnCreate() { m_AttachedCollider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>()); }

void ContactDestroyer::OnCollisionEnter(engine::Collision&) { m_ReturnPending = true; }

void ContactDestroyer::OnUpdate() {
    if (m_ReturnPending || transform().position().y < yDestroyPoint) ReturnToPool();
}

void ContactDestroyer::ReturnToPool() {
    m_ReturnPending = false;
    // An object already inactive in the hierarchy is left alone. The flag is cleared first either
    // way, so an old contact cannot trigger a second return.
    if (gameObject().activeInHierarchy()) Core::Utilities::Poolable::TryPool(gameObject());
}

BW_COMPONENT(ContactDestroyer, "ContactDestroyer") { t.Setting("yDestroyPoint", &ContactDestroyer::yDestroyPoint); }

}  // namespace TowerDefense::Towers
