// One frame's input from what was fed before it: touch phases over frames, presses never lost, keys and mouse
// buttons, and the input script's touch, mouse and key lines (good and bad).
#include <gtest/gtest.h>

#include "platform/engine/ScriptActions.h"
#include "platform/input/Input.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Checks the static Input calls from both sides: events fed directly and events fed by JSON script
// lines. The tests feed, step the world, then read, because fed input stays invisible until the
// next Step turns it into that frame's state. RunLine is the script path: it finds the key of the
// line that names a script action and hands that action the whole line, so the action reads its
// other fields itself.
void RunLine(World& world, const char* text) {
    Json line = Json::parse(text);
    std::string key;
    // There is no break, so if several keys name actions the last one in iteration order wins.
    for (auto it = line.begin(); it != line.end(); ++it)
        if (it.key() != "at" && it.key() != "frame" && FindScriptAction(it.key())) key = it.key();
    // ASSERT leaves RunLine only, not the calling test, so the caller goes on after a line that
    // names no action.
    ASSERT_FALSE(key.empty()) << text;
    (*FindScriptAction(key))(world, line);
}

TEST(InputTouch, PhasesOverFrames) {
    TestWorld w;
    // The finger id is 3 but the touch is read at index 0: GetTouch counts the current touches and
    // does not look up ids.
    Input::FeedTouchDown(3, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0) << "fed input waits for the next frame";
    w.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    w.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Deltas are summed from the last frame's position: (10, -10) from (100, 200), then (20, -20),
    // giving (30, -30).
    Input::FeedTouchMove(3, {110, 190});
    Input::FeedTouchMove(3, {130, 170});
    w.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -30)) << "both moves of the frame add up";
    w.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    // The up call carries no position, so the ended touch must keep the last moved one, (130,
    // 170).
    Input::FeedTouchUp(3);
    w.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 170));
    // An ended touch is listed for exactly one frame. After that the list is empty and even index
    // 0 is out of range, which throws.
    w.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), EngineError);
    EXPECT_THROW(Input::GetTouch(-1), EngineError);
}

TEST(InputTouch, TapWithinOneFrameIsSpreadOverTwo) {
    TestWorld w;
    Input::FeedTouchDown(0, {5, 5});
    Input::FeedTouchDown(1, {50, 50});
    // Finger 0 goes down and up before any Step. Its release has to be held back a frame, or Began
    // would never be seen; finger 1 stays down to show that only the lifted finger ends.
    Input::FeedTouchUp(0);
    EXPECT_EQ(Input::FreeFingerId(), 2) << "fingers fed for the next frame are taken";
    w.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    w.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    // With finger 0 gone the list closes up, so index 0 now means finger 1. Id 0 is free again
    // although the higher id 1 is still held.
    w.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::FreeFingerId(), 0);
}

TEST(InputKeysAndMouse, DownHeldUpEdges) {
    TestWorld w;
    Input::FeedKeyDown("Escape");
    Input::FeedMouseDown(0, {300, 400});
    // Scroll belongs to one frame: it reads -2 after this Step and 0 after the next, while the
    // held key and button persist.
    Input::FeedMouseScroll({0, -2});
    w.Step();
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKey("Escape"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 400));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -2));
    EXPECT_TRUE(Input::anyKeyDown());
    w.Step();
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKey("Escape"));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    Input::FeedKeyUp("Escape");
    Input::FeedMouseUp(0);
    w.Step();
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    EXPECT_FALSE(Input::GetKey("Escape"));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::anyKey());
    // A key pressed and released before one frame is still seen going down.
    Input::FeedKeyDown("3");
    Input::FeedKeyUp("3");
    // As with a quick tap, the two edges are spread out: this Step shows the press and the next
    // one the release.
    w.Step();
    EXPECT_TRUE(Input::GetKeyDown("3"));
    w.Step();
    EXPECT_TRUE(Input::GetKeyUp("3"));
    EXPECT_FALSE(Input::GetKey("Fire1")) << "unknown names read as not pressed";
}

TEST(InputScript, LinesFeedTheNextFrame) {
    TestWorld w;
    // RunLine runs the action at once whatever "frame" says, so all three lines land in the Step
    // below.
    RunLine(w.world(), R"({"frame": 1, "touch": "down", "id": 2, "pos": [10, 20]})");
    RunLine(w.world(), R"({"frame": 1, "key": "UpArrow", "state": "down"})");
    RunLine(w.world(), R"({"frame": 1, "mouse": "move", "pos": [7, 8]})");
    w.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
    EXPECT_TRUE(Input::GetKeyDown("UpArrow"));
    EXPECT_EQ(Input::mousePosition(), Vector2(7, 8));
    RunLine(w.world(), R"({"frame": 2, "mouse": "down", "button": 1, "pos": [9, 9]})");
    // Unlike FeedTouchUp(3) in the touch test, this up line brings a position, and the touch ends
    // there instead of at (10, 20).
    RunLine(w.world(), R"({"frame": 2, "touch": "up", "id": 2, "pos": [12, 20]})");
    w.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(12, 20));
}

TEST(InputScript, BadLinesAreRejectedWithTheirReason) {
    TestWorld w;
    // Pairs a faulty line with a piece of text that the error message must contain.
    struct Bad {
        const char* line;
        const char* says;
    };
    const Bad cases[] = {
        {R"({"touch": "press", "id": 0, "pos": [1, 1]})", "down|move|up"},
        {R"({"touch": "down", "id": 0})", "\"pos\""},
        {R"({"touch": "down", "id": 0, "pos": [1]})", "\"pos\" must be [x, y]"},
        {R"({"touch": "down", "id": -1, "pos": [1, 1]})", "finger id"},
        {R"({"mouse": "down", "button": 5, "pos": [1, 1]})", "mouse button"},
        {R"({"key": "Hyper", "state": "down"})", "Hyper is unknown"},
        {R"({"key": "Escape"})", "\"state\""},
        {R"({"key": "Escape", "state": "pressed"})", "down|up"},
    };
    // Each line must throw EngineError. An exception of another type is not caught here and fails
    // the test as a whole.
    for (const Bad& c : cases) {
        try {
            RunLine(w.world(), c.line);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.line << " -> " << e.what();
        }
    }
    // Errors alone do not prove that nothing was queued before the throw, so one Step brings out
    // whatever the eight lines may have left behind.
    w.Step();
    EXPECT_EQ(Input::touchCount(), 0) << "nothing of a bad line is fed";
    EXPECT_FALSE(Input::anyKey());
}

}  // namespace
