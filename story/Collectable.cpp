/*
 * Accepts a touch when the collider or its root object carries the tag, then switches the
 * collected object off before raising the event.
 */
#include "story/Collectable.h"

#include "platform/physics/Collider.h"

void Collectable::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& root = other.transform().root().gameObject();
    if (other.gameObject().CompareTag(collectorTag) || root.CompareTag(collectorTag)) Collect();
}

void Collectable::Collect() {
    engine::GameObject& go = target ? *target : gameObject();
    // An object already switched off collects nothing, so a second touch cannot raise OnCollected
    // again.
    if (!go.activeSelf()) return;
    go.SetActive(false);
    OnCollected.Invoke();
}

BW_COMPONENT(Collectable, "Collectable") {
    t.Setting("collectorTag", &Collectable::collectorTag);
    t.Setting("target", &Collectable::target);
    t.Setting("OnCollected", &Collectable::OnCollected);
    t.Method("Collect", &Collectable::Collect);
}
