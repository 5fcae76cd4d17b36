#include "tutorial/QuestInteractor.h"

#include <algorithm>
#include <deque>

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

namespace {
// Quest objects in reach at once: room kept from the start, so coming into range allocates nothing.
constexpr std::size_t k_QuestTargetsReserved = 8;

using QuestTargets = std::vector<engine::Ref<quest::Interactable>>;

// The copies of the target list that running interactions walk, one per nesting level, kept for the thread's life
// (a deque: a deeper level added keeps the outer ones in place). Not the interactor's own: an interaction may
// destroy it.
QuestTargets& QuestInteractionCopy(std::size_t depth) {
    thread_local std::deque<QuestTargets> copies;
    while (copies.size() <= depth) copies.emplace_back();
    return copies[depth];
}
thread_local std::size_t t_questInteractionDepth = 0;
}  // namespace

void QuestInteractor::OnCreate() {
    m_targets.reserve(k_QuestTargetsReserved);
    QuestInteractionCopy(0).reserve(k_QuestTargetsReserved);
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
    QuestTargets& targets = QuestInteractionCopy(t_questInteractionDepth);
    targets.assign(m_targets.begin(), m_targets.end());
    struct Level {
        Level() { ++t_questInteractionDepth; }
        ~Level() { --t_questInteractionDepth; }
    } level;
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
