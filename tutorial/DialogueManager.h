#pragma once
// The dialogue box: opens on a conversation, types each sentence one character per rendered frame, moves on
// when asked, and closes after the last sentence, raising OnEndDialogue.
//
// Typing waits for frames, not seconds, so it goes on while the game's time is stopped (TimeStop); ending a
// conversation always sets the time scale back to 1. At most one typing routine runs: every new sentence first
// stops all routines of the manager.
//
// The running conversation is copied into storage the box keeps (its sentences back to back, the sentence being
// typed, the labels' texts), sized when the box starts for the longest conversation its scene holds, so opening
// one and typing it allocate nothing in play; a longer conversation grows that storage once.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "tutorial/Dialogue.h"

namespace engine {
class Text;
class Image;
class Animator;
}  // namespace engine

class DialogueManager : public engine::Component {
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> dialogueText;
    engine::Ref<engine::Image> backFade;
    engine::Ref<engine::GameObject> popupPanel;
    // When set, closing leaves the box to the "IsOpen" animation and plays no shrink tween.
    bool DropAimation = false;
    engine::Ref<engine::Animator> animator;
    engine::SceneEvent OnEndDialogue;

    void OnCreate() override;
    void OnStart() override;

    // Replaces any running conversation.
    void StartDialogue(const Dialogue& dialogue);
    // The next sentence, or the end of the conversation when none is left.
    void DisplayNextSentence();
    void EndDialogue();
    void CloseDialogueAnim();
    void TimeStop();

    // Sentences of the running conversation not yet shown.
    std::size_t remainingSentences() const { return m_sentenceEnds.size() - m_nextSentence; }
    // Grows the kept storage to hold this conversation.
    void Reserve(const Dialogue& dialogue);

private:
    // Types the sentence in m_typing.
    engine::Routine TypeSentence();
    std::string_view Sentence(std::size_t index) const;

    std::string m_script;                     // the running conversation's sentences, back to back
    std::vector<std::size_t> m_sentenceEnds;  // where each sentence of m_script ends
    std::size_t m_nextSentence = 0;
    std::string m_typing;                     // the sentence being typed
};
