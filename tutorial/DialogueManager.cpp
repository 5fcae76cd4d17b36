/*
 * Plays conversations in a box. StartDialogue joins the sentences into one string with a list of
 * end offsets; each DisplayNextSentence copies one out and starts a routine that types it, or ends
 * the conversation when none is left. The offsets and m_nextSentence hold all the progress there
 * is. The panel, the animator and both labels must be assigned before a conversation starts.
 */
#include "tutorial/DialogueManager.h"

#include <algorithm>

#include "platform/packages/tween/Tween.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tutorial/DialogueStarters.h"

BW_COMPONENT(DialogueManager, "DialogueManager") {
    t.Setting("nameText", &DialogueManager::nameText);
    t.Setting("dialogueText", &DialogueManager::dialogueText);
    t.Setting("backFade", &DialogueManager::backFade);
    t.Setting("popupPanel", &DialogueManager::popupPanel);
    t.Setting("DropAimation", &DialogueManager::DropAimation);
    t.Setting("animator", &DialogueManager::animator);
    t.Setting("OnEndDialogue", &DialogueManager::OnEndDialogue);
    t.Property("remainingSentences", &DialogueManager::remainingSentences);
    t.Method("StartDialogue", &DialogueManager::StartDialogue);
    t.Method("DisplayNextSentence", &DialogueManager::DisplayNextSentence);
    t.Method("EndDialogue", &DialogueManager::EndDialogue);
    t.Method("CloseDialogueAnim", &DialogueManager::CloseDialogueAnim);
    t.Method("TimeStop", &DialogueManager::TimeStop);
}

void DialogueManager::OnCreate() {
    // The box drives this parameter; entering it now (with the value it reads as already) spares the first
    // conversation adding it.
    if (animator) animator->SetBool("IsOpen", animator->GetBool("IsOpen"));
}

void DialogueManager::OnStart() {
    // Every conversation the scene can start, switched-off starters included: all are known once the scene is
    // made.
    engine::World& world = engine::World::Current();
    world.ForEachObjectOfType<DialogueTrigger>([this](DialogueTrigger& t) {
        Reserve(t.dialogue);
        return true;
    }, true);
    world.ForEachObjectOfType<StartSceneDialogue>([this](StartSceneDialogue& s) {
        Reserve(s.dialogue);
        return true;
    }, true);
}

// Called once per conversation, so each buffer is fitted to its own maximum: sentences of 40 and
// 60 bytes in one conversation and a single one of 80 in another need 100 for m_script but 80 for
// m_typing.
void DialogueManager::Reserve(const Dialogue& dialogue) {
    std::size_t total = 0, longest = 0;
    for (const std::string& sentence : dialogue.sentences) {
        total += sentence.size();
        longest = std::max(longest, sentence.size());
    }
    m_script.reserve(total);
    m_sentenceEnds.reserve(dialogue.sentences.size());
    m_typing.reserve(longest);
    if (dialogueText) dialogueText->text.reserve(longest);
    if (nameText) nameText->text.reserve(dialogue.name.size());
}

std::string_view DialogueManager::Sentence(std::size_t index) const {
    // "Hi." and "Go on." are stored as "Hi.Go on." with ends 3 and 9, so sentence 1 begins at 3
    // and is 6 long. The index must be below the number of sentences, and the view holds only
    // until m_script changes.
    const std::size_t begin = index == 0 ? 0 : m_sentenceEnds[index - 1];
    return std::string_view(m_script).substr(begin, m_sentenceEnds[index] - begin);
}

void DialogueManager::StartDialogue(const Dialogue& dialogue) {
    popupPanel->SetActive(true);
    animator->SetBool("IsOpen", true);
    nameText->text = dialogue.name;
    m_script.clear();
    m_sentenceEnds.clear();
    m_nextSentence = 0;
    for (const std::string& sentence : dialogue.sentences) {
        engine::Log::Info(sentence);
        m_script += sentence;
        m_sentenceEnds.push_back(m_script.size());
    }
    // A conversation without sentences goes straight on to EndDialogue, so OnEndDialogue is raised
    // even then.
    DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence() {
    if (remainingSentences() == 0) {
        EndDialogue();
        return;
    }
    // The previous routine is suspended while this runs and is stopped before it can resume, so it
    // never reads the new sentence. Asking for the next sentence in mid-typing drops the rest of
    // the current one.
    m_typing.assign(Sentence(m_nextSentence++));
    dialogueText->text = m_typing;
    StopAllRoutines();
    StartRoutine(TypeSentence());
}

engine::Routine DialogueManager::TypeSentence() {
    dialogueText->text.clear();
    // One character per frame; a character written in several UTF-8 bytes appears whole. The sentence is read
    // where it is kept: only the next sentence replaces it, and that stops this routine first.
    std::size_t i = 0;
    while (i < m_typing.size()) {
        // Continuation bytes have 10 as their top two bits: for the two bytes C3 A9, A9 & C0 is
        // 80, so next moves past it and both are appended in one frame.
        std::size_t next = i + 1;
        while (next < m_typing.size() && (static_cast<unsigned char>(m_typing[next]) & 0xC0) == 0x80) ++next;
        dialogueText->text.append(m_typing, i, next - i);
        i = next;
        co_await engine::NextFrame();
    }
}

void DialogueManager::EndDialogue() {
    engine::Time::SetTimeScale(1);
    CloseDialogueAnim();
    animator->SetBool("IsOpen", false);
    engine::Log::Info("End of Conversation");
    // Raised last, so that a listener starting another conversation does not have its box closed
    // by the steps above.
    OnEndDialogue.Invoke();
}

void DialogueManager::CloseDialogueAnim() {
    if (DropAimation) return;
    tween::ScaleY(*popupPanel, 0.0f, 0.2f, tween::Ease::InBack);
}

void DialogueManager::TimeStop() { engine::Time::SetTimeScale(0); }
