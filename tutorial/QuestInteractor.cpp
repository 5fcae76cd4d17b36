#include "tutorial/QuestInteractor.h"

#include <algorithm>

#include "platform/packages/quest/Interactable.h"
#include "platform/packages/quest/Inventory.h"
#include "platform/packages/quest/MessageSystem.h"
#include "platform/packages/touch/TouchInput.h"
#include "platform/physics/Collider.h"

BW_COMPONENT(QuestInteractor, "QuestInteractor") {
    t.Setting("interactButton", &QuestInteractor::interactButton);
    t.Property("targetCount", &QuestInteractor::targetCount);
    t.Method("Interact", &QuestInteractor::Interact);
}

void QuestInteractor::OnTriggerEnter(engine::Collider& other) {
    auto* target = other.gameObject().GetComponent<quest::Interactable>();
    if (!target) return;
    m_targets.emplace_back(target);
    target->Mark();
}

void QuestInteractor::OnTriggerExit(engine::Collider& other) {
    auto* target = other.gameObject().GetComponent<quest::Interactable>();
    if (!target) return;
    auto it = std::find_if(m_targets.begin(), m_targets.end(), [&](const auto& t) { return t.get() == target; });
    if (it != m_targets.end()) m_targets.erase(it);
    target->Unmark();
}

void QuestInteractor::OnLateUpdate() {
    if (touchcontrols::TouchInput::GetButtonDown(interactButton)) Interact();
}

void QuestInteractor::CleanTargetList() {
    std::erase_if(m_targets, [](const engine::Ref<quest::Interactable>& t) {
        return !t || !t->gameObject().activeInHierarchy();
    });
}

void QuestInteractor::Interact() {
    CleanTargetList();
    engine::Ref<quest::Inventory> inventory(engine::World::Current().FindFirstObjectOfType<quest::Inventory>());
    // A copy: an interaction may bring objects into or out of range.
    std::vector<engine::Ref<quest::Interactable>> targets = m_targets;
    for (const auto& target : targets) {
        if (!target) continue;
        // Read again for every target: using the item on one may put it away. Without an inventory in the
        // scene no item can be in use.
        bool itemInUse = inventory && inventory->ItemInUseIndex() != quest::Inventory::k_NoItem;
        if (itemInUse)
            quest::MessageSystem::SendMessage(this, *target, "Use", "Wand");
        else
            target->Interact();
    }
}
