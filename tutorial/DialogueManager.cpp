#include "tutorial/DialogueManager.h"

#include "platform/packages/tween/Tween.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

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

void DialogueManager::StartDialogue(Dialogue dialogue) {
    popupPanel->SetActive(true);
    animator->SetBool("IsOpen", true);
    nameText->text = dialogue.name;
    sentences.clear();
    for (const std::string& sentence : dialogue.sentences) {
        engine::Log::Info(sentence);
        sentences.push_back(sentence);
    }
    DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence() {
    if (sentences.empty()) {
        EndDialogue();
        return;
    }
    std::string sentence = std::move(sentences.front());
    sentences.pop_front();
    dialogueText->text = sentence;
    StopAllRoutines();
    StartRoutine(TypeSentence(sentence));
}

engine::Routine DialogueManager::TypeSentence(std::string sentence) {
    dialogueText->text = "";
    // One character per frame; a character written in several UTF-8 bytes appears whole.
    std::size_t i = 0;
    while (i < sentence.size()) {
        std::size_t next = i + 1;
        while (next < sentence.size() && (static_cast<unsigned char>(sentence[next]) & 0xC0) == 0x80) ++next;
        dialogueText->text.append(sentence, i, next - i);
        i = next;
        co_await engine::NextFrame();
    }
}

void DialogueManager::EndDialogue() {
    engine::Time::SetTimeScale(1);
    CloseDialogueAnim();
    animator->SetBool("IsOpen", false);
    engine::Log::Info("End of Conversation");
    OnEndDialogue.Invoke();
}

void DialogueManager::CloseDialogueAnim() {
    if (DropAimation) return;
    tween::ScaleY(*popupPanel, 0.0f, 0.2f, tween::Ease::InBack);
}

void DialogueManager::TimeStop() { engine::Time::SetTimeScale(0); }
