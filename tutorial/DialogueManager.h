#pragma once
// The dialogue box: opens on a conversation, types each sentence one character per rendered frame, moves on
// when asked, and closes after the last sentence, raising OnEndDialogue.
//
// Typing waits for frames, not seconds, so it goes on while the game's time is stopped (TimeStop); ending a
// conversation always sets the time scale back to 1. At most one typing routine runs: every new sentence first
// stops all routines of the manager.
#include <deque>
#include <string>

#include "platform/engine/Engine.h"
#include "tutorial/Dialogue.h"

namespace engine {
class Text;
class Image;
class Animator;
}  // namespace engine

class DialogueManager : public engine::Component {
public:
    std::deque<std::string> sentences;  // sentences of the running conversation not yet shown
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> dialogueText;
    engine::Ref<engine::Image> backFade;
    engine::Ref<engine::GameObject> popupPanel;
    // When set, closing leaves the box to the "IsOpen" animation and plays no shrink tween.
    bool DropAimation = false;
    engine::Ref<engine::Animator> animator;
    engine::SceneEvent OnEndDialogue;

    // Replaces any running conversation.
    void StartDialogue(Dialogue dialogue);
    // The next sentence, or the end of the conversation when none is left.
    void DisplayNextSentence();
    void EndDialogue();
    engine::Routine TypeSentence(std::string sentence);
    void CloseDialogueAnim();
    void TimeStop();

    std::size_t remainingSentences() const { return sentences.size(); }
};
