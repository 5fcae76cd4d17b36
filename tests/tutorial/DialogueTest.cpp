// The dialogue box: typing per frame, continuing mid-sentence, empty conversations, closing, and its starters.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"
#include "tutorial/DialogueManager.h"
#include "tutorial/DialogueStarters.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// These tests run conversations through DialogueManager one frame at a time and read back what a
// player would see: the typed line, the animator's IsOpen flag and the height of the panel. The
// fixture loads a small scene and counts ended conversations; the shipped box is tested in a world
// of its own. StartDialogue and DisplayNextSentence show the first character at once and each step
// adds one, so the expected text after n steps has n + 1 characters. Time scale is static, so it
// has to be back at 1 after each test.
class DialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.LoadFixture("tutorial/dialogue.json");
        box = w.Find<DialogueManager>("box");
        // Added before the first step, so an end raised as the scene starts would be counted too.
        box->OnEndDialogue.AddListener([this] { ++ends; });
        w.Step();
    }
    // Runs after a failed assertion as well, so a test that stopped time cannot freeze the ones
    // after it.
    void TearDown() override { Time::SetTimeScale(1); }

    std::string Line() { return w.Find<Text>("line")->text; }
    bool IsOpen() { return w.Find<Animator>("panel")->GetBool("IsOpen"); }
    float PanelHeight() { return w.Find("panel")->transform().localScale().y; }
    static Dialogue Talk(std::vector<std::string> sentences) { return Dialogue{"Keeper", "", std::move(sentences)}; }

    TestWorld w{0.02f};
    DialogueManager* box = nullptr;
    int ends = 0;
};

TEST_F(DialogueTest, TypesOneCharacterPerFrameEvenWithTimeStopped) {
    // Time is stopped before the conversation opens, so typing has to count frames: at scale 0 a
    // delay in scaled time would never pass.
    box->TimeStop();
    box->StartDialogue(Talk({"Hi there", "Bye"}));
    EXPECT_TRUE(w.Find("panel")->activeSelf());
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(w.Find<Text>("name")->text, "Keeper");
    const std::string sentence = "Hi there";
    // Starts at 1 and checks before stepping, because the first character is already there when
    // StartDialogue returns.
    for (std::size_t shown = 1; shown <= sentence.size(); ++shown) {
        EXPECT_EQ(Line(), sentence.substr(0, shown));
        w.Step();
    }
    w.Step(5);
    EXPECT_EQ(Line(), sentence);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The sentence being shown has already left the queue, so just "Bye" is waiting.
    EXPECT_EQ(box->remainingSentences(), 1u);
}

TEST_F(DialogueTest, ContinueAbandonsTheHalfTypedSentence) {
    box->StartDialogue(Talk({"A long first sentence", "Next"}));
    w.Step(3);
    ASSERT_EQ(Line(), "A lo");
    box->DisplayNextSentence();
    EXPECT_EQ(Line(), "N");
    // "Next" needs three more steps. The other seven give the abandoned typing time to show itself
    // by mixing in leftover characters.
    w.Step(10);
    EXPECT_EQ(Line(), "Next");

    // A new conversation drops what was left of the old one.
    box->StartDialogue(Talk({"One", "Two", "Three"}));
    box->StartDialogue(Talk({"Fresh"}));
    EXPECT_EQ(Line(), "F");
    EXPECT_EQ(box->remainingSentences(), 0u);
    // Replacing a running conversation is not an end, so the listener is not called.
    EXPECT_EQ(ends, 0);
}

TEST_F(DialogueTest, LastContinueClosesAndRestartsTime) {
    LogCapture log;
    box->StartDialogue(Talk({"Only"}));
    box->TimeStop();
    w.Step(5);
    box->DisplayNextSentence();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(log.Contains("End of Conversation"));
    EXPECT_TRUE(log.Contains("Only"));
    EXPECT_TRUE(w.Find("panel")->activeSelf()) << "the box closes by animation, not deactivation";
    // The animator flag drops at once, but the shrink takes time. Fifteen steps of 0.02 s are
    // enough for it to reach 0.
    w.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(PanelHeight(), 0.0f);

    box->DisplayNextSentence();
    EXPECT_EQ(ends, 2) << "continuing after the end ends again";
}

TEST_F(DialogueTest, ConversationWithoutSentencesOpensAndClosesAtOnce) {
    for (bool dropAnimation : {false, true}) {
        SCOPED_TRACE(dropAnimation ? "animation only" : "with shrink tween");
        // The pass with the shrink tween leaves the panel at height 0. Without this reset the pass
        // that relies on the animation alone would start from 0 and could not show that the scale
        // is left untouched.
        w.Find("panel")->transform().SetLocalScale({1, 1, 1});
        box->DropAimation = dropAnimation;
        ends = 0;
        box->TimeStop();
        box->StartDialogue(Talk({}));
        // With nothing to show, StartDialogue ends the conversation before it returns; no step or
        // continue is needed.
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(IsOpen());
        w.StepSeconds(0.15f);
        // Sampled halfway through the 0.3 s. A height strictly between 0 and 1 proves a gradual
        // shrink instead of a jump.
        float shrinking = PanelHeight();
        w.StepSeconds(0.15f);
        if (dropAnimation) {
            EXPECT_FLOAT_EQ(PanelHeight(), 1.0f);
        } else {
            EXPECT_GT(shrinking, 0.0f);
            EXPECT_LT(shrinking, 1.0f);
            EXPECT_FLOAT_EQ(PanelHeight(), 0.0f);
        }
    }
}

TEST_F(DialogueTest, TriggerPlaysForThePlayerAndRemovesItselfWhenLeft) {
    auto* trigger = w.Find<DialogueTrigger>("shrine");
    int entered = 0, exited = 0;
    trigger->TriggerEnter.AddListener([&] { ++entered; });
    trigger->TriggerExit.AddListener([&] { ++exited; });

    w.Find("crow")->transform().SetPosition({0, 0, 10});
    w.Step(3);
    w.Find("crow")->transform().SetPosition({0, 0, 50});
    w.Step(3);
    // The crow has been both inside and outside the trigger by now, so the sum covers the two
    // events at once.
    EXPECT_EQ(entered + exited, 0) << "only the player counts";
    EXPECT_FALSE(w.Find("panel")->activeSelf());

    w.Find("dragon")->transform().SetPosition({0, 0, 10});
    w.Step(2);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(IsOpen());
    // A copy, so the text typed so far can be compared after the trigger is gone.
    std::string typed = Line();

    w.Find("dragon")->transform().SetPosition({0, 0, 50});
    w.Step(2);
    EXPECT_EQ(exited, 1);
    // Leaving destroys the trigger's object, so trigger must not be used below this point.
    EXPECT_EQ(w.Find("shrine"), nullptr);
    w.Step(3);
    // The box does the typing from its own queue, so losing the trigger neither stops the sentence
    // nor drops the next one.
    EXPECT_GT(Line().size(), typed.size()) << "the conversation goes on";
    box->DisplayNextSentence();
    EXPECT_EQ(Line(), "T");
}

TEST_F(DialogueTest, SceneStartersOpenTheirConversationAtStart) {
    w.Load(R"({ "objects": [
      { "id": "box", "components": [
          { "type": "DialogueManager", "nameText": "#name/Text", "dialogueText": "#line/Text",
            "popupPanel": "#box", "animator": "#box/Animator" },
          { "type": "Animator" } ] },
      { "id": "name", "parent": "box", "components": [ { "type": "Text" } ] },
      { "id": "line", "parent": "box", "components": [ { "type": "Text" } ] },
      { "id": "gate", "components": [
          { "type": "DialogueTrigger", "dialogue": { "name": "Gate", "sentences": ["Halt."] } },
          { "type": "startDialogue", "dialogueTrigger": "#gate/DialogueTrigger" } ] } ] })", "Gate");
    // A single step must both run the starters and show the first character. The objects are
    // looked up by id again because the scene was loaded anew.
    w.Step();
    EXPECT_EQ(w.Find<Text>("name")->text, "Gate");
    EXPECT_EQ(w.Find<Text>("line")->text, "H");

    w.Load(R"({ "objects": [
      { "id": "box", "components": [
          { "type": "DialogueManager", "nameText": "#name/Text", "dialogueText": "#line/Text",
            "popupPanel": "#box", "animator": "#box/Animator" },
          { "type": "Animator" },
          { "type": "StartSceneDialogue", "dialogueManager": "#box/DialogueManager",
            "dialogue": { "name": "Narrator", "sentences": ["Once."] } } ] },
      { "id": "name", "parent": "box", "components": [ { "type": "Text" } ] },
      { "id": "line", "parent": "box", "components": [ { "type": "Text" } ] } ] })", "Intro");
    w.Step();
    EXPECT_EQ(w.Find<Text>("name")->text, "Narrator");
    EXPECT_EQ(w.Find<Text>("line")->text, "O");
}

// The shipped box, with time stopped as the keeper's conversation stops it: the second conversation on the
// same box grows open again after the first one's shrink, so a person can press its continue button.
TEST(ShippedDialogueBox, ASecondConversationOpensTheBoxAgainAndItsContinueButtonCanBeHit) {
    TestWorld w(0.02f);
    w.LoadFixture("tutorial/shipped_dialogue_box.json");
    auto* box = w->FindFirstObjectOfType<DialogueManager>();
    ASSERT_NE(box, nullptr);
    GameObject* panel = box->popupPanel.get();
    auto* next = w->FindById("dialogue-box")->transform().Find("dialogue-panel/dialogue-continue");
    ASSERT_NE(next, nullptr);
    // Reads the rectangle anew at each call, since the button's height on screen follows the scale
    // of the panel.
    auto continueHeight = [&] { return next->gameObject().GetComponent<RectTransform>()->screenRect().height; };
    int ends = 0;
    box->OnEndDialogue.AddListener([&] { ++ends; });
    // The first round leaves the panel at scale 0, so the second can pass only if opening grows it
    // again.
    for (int conversation = 1; conversation <= 2; ++conversation) {
        SCOPED_TRACE(conversation);
        box->StartDialogue(Dialogue{"Keeper", "", {"Hello."}});
        // Stopping time right after the start means the growth has to run on unscaled time, or the
        // panel would stay flat.
        box->TimeStop();
        w.StepSeconds(0.5f);
        EXPECT_NEAR(panel->transform().localScale().y, 1.0f, 1e-3f);
        // Stops here if the button is too flat to hit; the tap below would then fail for a less
        // obvious reason.
        ASSERT_GT(continueHeight(), 50.0f);
        // A finger on the continue button ends the one-sentence conversation.
        Vector2 at = next->gameObject().GetComponent<RectTransform>()->screenRect().center();
        // Press and release fall in separate frames, so the interface sees a full tap.
        Input::FeedTouchDown(0, at);
        w.Step();
        Input::FeedTouchUp(0, at);
        w.Step();
        EXPECT_EQ(ends, conversation);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        w.StepSeconds(0.5f);
        EXPECT_NEAR(panel->transform().localScale().y, 0.0f, 1e-3f) << "closed";
    }
}

TEST_F(DialogueTest, ConversationsOfTheSceneOpenAndTypeWithoutAllocating) {
    // The box sized its storage for the scene's conversations when it started; a first conversation has shown
    // the panel once.
    box->StartDialogue(Talk({"Hi"}));
    w.Step(3);
    // A reference, not a copy: this is the scene's own conversation, one of those the storage was
    // sized for.
    const Dialogue& scene = w.Find<DialogueTrigger>("shrine")->dialogue;
    EXPECT_EQ(testing_support::AllocationsDuring([&] {
        box->StartDialogue(scene);
        box->DisplayNextSentence();
    }), 0);
    EXPECT_EQ(Line(), "T");
    // A longer conversation than any of the scene's grows the storage once.
    const Dialogue longer = Talk({std::string(300, 'x'), std::string(200, 'y'), "z"});
    // This first run is outside the measurement and takes the growth. The same conversation
    // measured again must then fit into the enlarged storage.
    box->StartDialogue(longer);
    EXPECT_EQ(testing_support::AllocationsDuring([&] {
        box->StartDialogue(longer);
        box->DisplayNextSentence();
    }), 0);
    w.Step(3);
    // One character from DisplayNextSentence and three from the steps. The sentence of 300 is
    // abandoned, and "z" is the one still waiting.
    EXPECT_EQ(Line(), "yyyy");
    EXPECT_EQ(box->remainingSentences(), 1u);
}

}  // namespace
