#pragma once
// The three ways a conversation begins: the dragon flying into a trigger volume, or the scene starting.
#include "platform/engine/Engine.h"
#include "tutorial/Dialogue.h"

class DialogueManager;

// Starts its conversation when the player's dragon enters its trigger volume; removes itself when it leaves.
class DialogueTrigger : public engine::Component {
public:
    Dialogue dialogue;
    engine::SceneEvent TriggerEnter;
    engine::SceneEvent TriggerExit;

    // Hands the conversation to the first active DialogueManager of the scene.
    void TriggerDialogue();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

// Plays a trigger's conversation as soon as the scene starts.
class startDialogue : public engine::Component {
public:
    engine::Ref<DialogueTrigger> dialogueTrigger;
    void OnStart() override;
};

// Plays its own conversation on a given dialogue box as soon as the scene starts.
class StartSceneDialogue : public engine::Component {
public:
    Dialogue dialogue;
    engine::Ref<DialogueManager> dialogueManager;

    void TriggerDialogue();
    void OnStart() override;
};
