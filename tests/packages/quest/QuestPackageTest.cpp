// The quest package: interactable events and message delivery to receivers and bindable methods.
#include <gtest/gtest.h>

#include "platform/packages/quest/Interactable.h"
#include "platform/packages/quest/MessageSystem.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A quest object's own handler of the "Use" message.
class WandTarget : public Component {
public:
    std::vector<std::string> used;
    void Use(std::string item) { used.push_back(item); }
};
// Binding the method under the string "Use" is what lets a message of that name find it; the C++
// method name alone plays no part.
BW_COMPONENT(WandTarget, "QuestTestWandTarget") { t.Method("Use", &WandTarget::Use); }

// A handler that fails.
class BrokenTarget : public Component {
public:
    // Throws on each call, so a delivery that reaches this component has to deal with the error
    // before it can go on.
    void Use(std::string) { throw EngineError("the wand snapped"); }
};
BW_COMPONENT(BrokenTarget, "QuestTestBrokenTarget") { t.Method("Use", &BrokenTarget::Use); }

// Marks are counted, not switched: two Mark calls and one Unmark leave one mark, so isMarked stays
// true until the second Unmark.
TEST(QuestInteractable, RaisesItsSceneEventsAndKeepsCountedMarks) {
    TestWorld w;
    auto* giver = w.Create("giver")->AddComponent<quest::Interactable>();
    std::vector<std::string> seen;
    giver->OnMarked.AddListener([&] { seen.push_back("mark"); });
    giver->OnUnmarked.AddListener([&] { seen.push_back("unmark"); });
    giver->OnInteract.AddListener([&] { seen.push_back("interact"); });

    giver->Mark();
    giver->Mark();
    giver->Unmark();
    EXPECT_TRUE(giver->isMarked());  // still reached through a second collider
    giver->Interact();
    giver->Unmark();
    EXPECT_FALSE(giver->isMarked());
    // Each call raises its event, even when isMarked doesn't change: the second "mark" and the
    // first "unmark" are both listed.
    EXPECT_EQ(seen, (std::vector<std::string>{"mark", "mark", "unmark", "interact", "unmark"}));
    EXPECT_EQ(giver->interactCount(), 1);
}

TEST(QuestMessages, ReachMatchingReceiversAndBindableMethodsOfTheTargetObject) {
    TestWorld w;
    GameObject* giver = w.Create("giver");
    auto* interactable = giver->AddComponent<quest::Interactable>();
    auto* wand = giver->AddComponent<WandTarget>();
    auto* useReceiver = giver->AddComponent<quest::MessageReceiver>();
    useReceiver->message = "Use";
    auto* talkReceiver = giver->AddComponent<quest::MessageReceiver>();
    talkReceiver->message = "Talk";
    // A second WandTarget on the same object, so that a disabled component being skipped shows
    // apart from the enabled one being called.
    auto* disabled = giver->AddComponent<WandTarget>();
    disabled->SetEnabled(false);

    // The target may be given as a component, as here, or as its GameObject, as in the last check;
    // either way the handlers are looked up on the whole object.
    int handled = quest::MessageSystem::SendMessage(nullptr, *interactable, "Use", "Wand");

    // The two are wand and useReceiver. talkReceiver listens for another name and the second
    // WandTarget is off, so neither adds to the count.
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(wand->used, std::vector<std::string>{"Wand"});
    EXPECT_EQ(useReceiver->lastParameter(), "Wand");
    EXPECT_EQ(talkReceiver->receivedCount(), 0);
    EXPECT_TRUE(disabled->used.empty());
    EXPECT_EQ(quest::MessageSystem::SendMessage(nullptr, *giver, "Nobody", "x"), 0);
}

TEST(QuestMessages, AReceiversBindingsGetTheParameterUnlessTheyBindTheirOwn) {
    TestWorld w;
    GameObject* giver = w.Create("giver");
    auto* receiver = giver->AddComponent<quest::MessageReceiver>();
    receiver->message = "Use";
    auto* takesIt = w.Create("takes")->AddComponent<WandTarget>();
    auto* bindsOwn = w.Create("own")->AddComponent<WandTarget>();
    receiver->OnMessage.AddBinding(*takesIt, "Use");
    // The value stored with this binding wins over the message's parameter, so bindsOwn gets
    // "Staff" while takesIt gets "Wand".
    receiver->OnMessage.AddBinding(*bindsOwn, "Use", Json("Staff"));
    int listened = 0;
    receiver->OnMessage.AddListener([&] { ++listened; });

    // The count is 1 for the one receiver on giver. The two bound methods and the listener run
    // through that receiver's OnMessage and are not counted on their own.
    EXPECT_EQ(quest::MessageSystem::SendMessage(nullptr, *giver, "Use", "Wand"), 1);
    EXPECT_EQ(takesIt->used, std::vector<std::string>{"Wand"});
    EXPECT_EQ(bindsOwn->used, std::vector<std::string>{"Staff"});
    EXPECT_EQ(listened, 1);

    // With no binding that takes it, the message still reaches the listener.
    auto* plain = giver->AddComponent<quest::MessageReceiver>();
    plain->message = "Talk";
    plain->OnMessage.AddListener([&] { ++listened; });
    // giver now carries two receivers, but only plain matches "Talk", so listened goes from 1 to
    // 2.
    EXPECT_EQ(quest::MessageSystem::SendMessage(nullptr, *giver, "Talk", "hello"), 1);
    EXPECT_EQ(plain->lastParameter(), "hello");
    EXPECT_EQ(listened, 2);
}

TEST(QuestMessages, AFailingHandlerIsLoggedAndTheNextComponentStillGetsTheMessage) {
    TestWorld w;
    LogCapture log;
    GameObject* giver = w.Create("giver");
    // Added before the WandTarget so that the failure comes first; the other way round, the test
    // would not show that delivery goes on after an exception.
    giver->AddComponent<BrokenTarget>();
    auto* wand = giver->AddComponent<WandTarget>();

    // A handler that throws still counts as handled, which makes 2 with the working one.
    EXPECT_EQ(quest::MessageSystem::SendMessage(nullptr, *giver, "Use", "Wand"), 2);
    EXPECT_EQ(wand->used, std::vector<std::string>{"Wand"});
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("the wand snapped"));
}

TEST(QuestMessages, AMessageToAReceiverAllocatesNothing) {
    TestWorld w;
    GameObject* giver = w.Create("giver");
    giver->AddComponent<quest::Interactable>();
    auto* receiver = giver->AddComponent<quest::MessageReceiver>();
    receiver->message = "Use";
    int heard = 0;
    receiver->OnMessage.AddListener([&] { ++heard; });
    // One step and one full delivery run before counting starts, which keeps first-use setup out
    // of the measured part.
    w.Step();
    quest::MessageSystem::SendMessage(nullptr, *giver, "Use", "Wand");
    // Made outside the counted lambda, so building the strings can't show up in the result.
    const std::string message = "Use", parameter = "Wand";
    EXPECT_EQ(testing_support::AllocationsDuring([&] {
        quest::MessageSystem::SendMessage(nullptr, *giver, message, parameter);
    }), 0);
    // One delivery from the warm-up and one from the measured call, which proves the measured call
    // did reach the listener.
    EXPECT_EQ(heard, 2);
}

}  // namespace
