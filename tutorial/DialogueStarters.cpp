/*
 * Hands a Dialogue to a DialogueManager, either when a collider tagged Player enters a trigger or
 * when a scene starts. DialogueTrigger looks the manager up in the world on each call, while
 * StartSceneDialogue holds a reference set on the component. startDialogue has no dialogue of its
 * own and goes through a DialogueTrigger.
 */
#include "tutorial/DialogueStarters.h"

#include "platform/physics/Collider.h"
#include "tutorial/DialogueManager.h"

BW_COMPONENT(DialogueTrigger, "DialogueTrigger") {
    t.Setting("dialogue", &DialogueTrigger::dialogue);
    t.Setting("TriggerEnter", &DialogueTrigger::TriggerEnter);
    t.Setting("TriggerExit", &DialogueTrigger::TriggerExit);
    t.Method("TriggerDialogue", &DialogueTrigger::TriggerDialogue);
}

BW_COMPONENT(startDialogue, "startDialogue") { t.Setting("dialogueTrigger", &startDialogue::dialogueTrigger); }

BW_COMPONENT(StartSceneDialogue, "StartSceneDialogue") {
    t.Setting("dialogue", &StartSceneDialogue::dialogue);
    t.Setting("dialogueManager", &StartSceneDialogue::dialogueManager);
    t.Method("TriggerDialogue", &StartSceneDialogue::TriggerDialogue);
}

void DialogueTrigger::TriggerDialogue() {
    DialogueManager* manager = engine::World::Current().FindFirstObjectOfType<DialogueManager>();
    if (!manager) throw engine::EngineError("no active DialogueManager in the scene");
    manager->StartDialogue(dialogue);
}

void DialogueTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // The conversation starts before listeners hear TriggerEnter; when no manager is found, the
    // throw keeps the event from being raised.
    TriggerDialogue();
    TriggerEnter.Invoke();
}

void DialogueTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // TriggerExit is a member of this component, so raising it after Destroy relies on the object
    // outliving this call.
    engine::World::Current().Destroy(&gameObject());
    TriggerExit.Invoke();
}

void startDialogue::OnStart() { dialogueTrigger->TriggerDialogue(); }

void StartSceneDialogue::TriggerDialogue() { dialogueManager->StartDialogue(dialogue); }

void StartSceneDialogue::OnStart() { TriggerDialogue(); }
