// The dragon's reach into the quest system: targets in range, interact or use the item, repeated targets.
#include <gtest/gtest.h>

#include "platform/packages/quest/Interactable.h"
#include "platform/physics/Collider.h"
#include "platform/packages/quest/Inventory.h"
#include "platform/packages/quest/MessageSystem.h"
#include "platform/packages/touch/TouchInput.h"
#include "support/TestWorld.h"
#include "tutorial/QuestInteractor.h"

using namespace engine;
using testing_support::EventRecorder;
using testing_support::TestWorld;

namespace {

// The dragon's trigger at the origin; two quest givers and a plain rock far away, brought into reach by moving
// them. The second giver has two colliders.
constexpr const char* k_Scene = R"({ "objects": [
  { "id": "dragon", "tag": "Player", "components": [
      { "type": "SphereCollider", "isTrigger": true, "radius": 3 },
      { "type": "QuestInteractor" } ] },
  { "id": "inventory", "components": [ { "type": "quest.Inventory" } ] },
  { "id": "elder", "transform": { "position": [100, 0, 0] }, "components": [
      { "type": "BoxCollider" }, { "type": "quest.Interactable" },
      { "type": "quest.MessageReceiver", "message": "Use" } ] },
  { "id": "smith", "transform": { "position": [200, 0, 0] }, "components": [
      { "type": "BoxCollider" }, { "type": "BoxCollider", "center": [0, 0, 1] },
      { "type": "quest.Interactable" }, { "type": "quest.MessageReceiver", "message": "Use" } ] },
  { "id": "rock", "transform": { "position": [300, 0, 0] }, "components": [ { "type": "BoxCollider" } ] }
] })";

// The scene places everything out of the dragon's reach, and each test then moves objects in or
// out, lets the physics step, and presses the button. Listeners on both quest givers write
// "id.what" into one recorder, so a test can compare what fired, how often and in which order
// across targets.
class QuestInteractorTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.Load(k_Scene);
        interactor = w.Find<QuestInteractor>("dragon");
        for (const char* id : {"elder", "smith"}) {
            auto* target = w.Find<quest::Interactable>(id);
            // The id is captured by value because the loop variable is gone when the event fires.
            // It points at a string literal, so it stays valid.
            target->OnInteract.AddListener([this, id] { rec.Record(std::string(id) + ".interact"); });
            target->OnUnmarked.AddListener([this, id] { rec.Record(std::string(id) + ".unmark"); });
            w.Find<quest::MessageReceiver>(id)->OnMessage.AddListener([this, id] { rec.Record(std::string(id) + ".use"); });
        }
        w.Step();
    }
    // The steps after the move give the physics time to report the new overlap before the caller
    // reads the target list.
    void MoveTo(const char* id, Vector3 p) {
        w.Find(id)->transform().SetPosition(p);
        w.Step(2);
    }
    void Press() {
        touchcontrols::TouchInput::Current().Tap("Fire2");
        w.Step();
    }

    TestWorld w{0.02f};
    QuestInteractor* interactor = nullptr;
    EventRecorder rec;
};

TEST_F(QuestInteractorTest, InteractsWithEveryTargetInOrderOrUsesTheItemInUse) {
    Press();
    EXPECT_TRUE(rec.events().empty()) << "nothing in reach";

    MoveTo("rock", {1, 0, 0});
    // At z 1 the smith's second box is centred at z 2, so both colliders lie within the trigger's
    // radius of 3.
    MoveTo("smith", {0, 0, 1});
    MoveTo("elder", {-1, 0, 0});
    EXPECT_EQ(interactor->targetCount(), 3);  // the smith through both colliders; the rock is no quest object
    EXPECT_TRUE(w.Find<quest::Interactable>("elder")->isMarked());

    Press();
    // Targets are served in the order they entered, and the smith is served once for each
    // collider.
    EXPECT_EQ(rec.events(), (std::vector<std::string>{"smith.interact", "smith.interact", "elder.interact"}));

    rec.Clear();
    w.Find<quest::Inventory>("inventory")->UseItem(2);
    Press();
    EXPECT_EQ(rec.events(), (std::vector<std::string>{"smith.use", "smith.use", "elder.use"}));
    EXPECT_EQ(w.Find<quest::MessageReceiver>("elder")->lastParameter(), "Wand");
    // The count is still 1 from the first press: with an item in use the press sends the message
    // instead of interacting.
    EXPECT_EQ(w.Find<quest::Interactable>("elder")->interactCount(), 1);
}

TEST_F(QuestInteractorTest, TargetListedPerColliderUntilItLeavesThroughBoth) {
    MoveTo("smith", {0, 0, 1});
    // Only the second box leaves, to z 1 + 50 = 51, while the first stays in reach at z 1.
    w.Find("smith")->GetComponents<BoxCollider>()[1]->SetCenter({0, 0, 50});
    w.Step(2);
    EXPECT_EQ(interactor->targetCount(), 1);
    // Losing one collider already unmarks the smith, although its other entry stays listed and
    // still answers the press.
    EXPECT_EQ(rec.Count("smith.unmark"), 1);
    Press();
    EXPECT_EQ(rec.Count("smith.interact"), 1);

    // The boxes are now at z 100 and 150, so the last entry goes too and the next press adds
    // nothing.
    MoveTo("smith", {0, 0, 100});
    EXPECT_EQ(interactor->targetCount(), 0);
    Press();
    EXPECT_EQ(rec.Count("smith.interact"), 1);
}

TEST_F(QuestInteractorTest, DeactivatedTargetIsDroppedAtTheNextPressWithoutUnmarking) {
    MoveTo("elder", {1, 0, 0});
    MoveTo("smith", {0, 0, 1});
    w.Find("elder")->SetActive(false);
    w.Step();
    Press();
    // The elder entered first, so its event would lead this list if its entry still counted.
    EXPECT_EQ(rec.events(), (std::vector<std::string>{"smith.interact", "smith.interact"}));
    // Three entries were listed, and the press leaves the smith's two.
    EXPECT_EQ(interactor->targetCount(), 2);
    EXPECT_EQ(rec.Count("elder.unmark"), 0);
}

}  // namespace
