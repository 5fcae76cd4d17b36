// The small interface behaviours: scrolling to a level button, a panel kept on the screen, a per-frame spinner,
// an effect replayed on the wall clock, and the support and store addresses.
#include <gtest/gtest.h>

#include "menus/AppLinks.h"
#include "menus/LevelSelectScreen.h"
#include "menus/UiBehaviours.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/services/Application.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace TowerDefense::UI;
using testing_support::TestWorld;

namespace {

// The view is 400 wide and the content 2000, so there are 1600 units to scroll over and the
// normalized position has room to change.
TEST(MouseScroll, ScrollsToTheButtonsPlaceAmongTheEntries) {
    TestWorld w;
    // The screen size is static and outlives this world, so the last line of the test puts 1080 by
    // 1920 back for the tests that follow.
    Screen::SetSize(1000, 500);
    GameObject* canvas = w.Create("canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* view = w.Create("view", &canvas->transform());
    auto* viewRect = view->AddComponent<RectTransform>();
    viewRect->sizeDelta = {400, 100};
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = w.Create("content", &view->transform());
    auto* contentRect = content->AddComponent<RectTransform>();
    contentRect->sizeDelta = {2000, 100};
    scroll->content = contentRect;
    auto* mouse = view->AddComponent<MouseScroll>();
    mouse->m_ScrollRect = scroll;

    std::vector<LevelSelectButton*> buttons;
    for (int k = 0; k < 5; ++k) buttons.push_back(w.Create("level", &content->transform())->AddComponent<LevelSelectButton>());
    // The spacer is a sixth child without a LevelSelectButton. The right buffer flag keeps it out
    // of the count: with it counted, button 2 would land at 2 / 5 = 0.4 instead of 0.5.
    w.Create("spacer", &content->transform());
    mouse->SetHasRightBuffer(true);
    mouse->SelectChild(*buttons[2]);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);  // 2 of (5 - 1)
    mouse->SelectChild(*buttons[4]);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);

    // One entry and the spacer: nothing to scroll between.
    for (int k = 1; k < 5; ++k) w->DestroyImmediate(&buttons[static_cast<std::size_t>(k)]->gameObject());
    // With a single button the divisor would be 1 - 1 = 0, so the call has to leave the position
    // at the 1.0 set by the previous selection.
    mouse->SelectChild(*buttons[0]);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);
    Screen::SetSize(1080, 1920);
}

// A position handed to TryMove and the x and y where the panel must end up. The z has no expected
// value of its own because it has to come through unchanged.
struct MoveCase {
    Vector3 requested;
    Vector2 placed;
};

TEST(MovingCanvas, KeepsThePanelOnTheScreen) {
    TestWorld w;
    Screen::SetSize(1920, 1080);
    GameObject* root = w.Create("panel");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    GameObject* box = w.Create("content", &root->transform());
    auto* content = box->AddComponent<RectTransform>();
    content->sizeDelta = {200, 100};
    auto* moving = root->AddComponent<MovingCanvas>();
    moving->content = content;
    EXPECT_FALSE(canvas->enabled());  // starts hidden
    moving->SetCanvasEnabled(true);
    EXPECT_TRUE(moving->canvasEnabled());
    // Half the content is 100 by 50, so the limits are x 100 to 1820 (1920 - 100) and y 50 to 1030
    // (1080 - 50). The second and third requests, x 1700 and y 1000, are expected on the far limit
    // although they are still short of it; the last one stays put.
    for (MoveCase c : {MoveCase{{0, 0, 3}, {100, 50}}, MoveCase{{1700, 500, 0}, {1820, 500}},
                       MoveCase{{900, 1000, 0}, {900, 1030}}, MoveCase{{600, 400, 0}, {600, 400}}}) {
        moving->TryMove(c.requested);
        EXPECT_NEAR(root->transform().position().x, c.placed.x, 1e-3f);
        EXPECT_NEAR(root->transform().position().y, c.placed.y, 1e-3f);
        EXPECT_NEAR(root->transform().position().z, c.requested.z, 1e-3f);
    }
    Screen::SetSize(1080, 1920);
}

// The speed is in degrees per frame, not per second: one step turns forward from +z to +x and the
// next to -z. Scaling by the frame time would turn it only a fraction of that.
TEST(Rotator, TurnsByItsSpeedEveryFrame) {
    TestWorld w;
    GameObject* spinner = w.Create("spinner");
    spinner->AddComponent<Rotator>()->rotationSpeed = {0, 90, 0};
    w.Step();
    EXPECT_NEAR(Vector3::Angle(spinner->transform().forward(), {1, 0, 0}), 0.0f, 0.1f);
    w.Step();
    EXPECT_NEAR(Vector3::Angle(spinner->transform().forward(), {0, 0, -1}), 0.0f, 0.1f);
}

TEST(IntervalParticleSystemPlayer, ReplaysOnTheWallClockAlsoWhileTimeIsStopped) {
    TestWorld w;
    auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
    // The source reads the local variable by reference, so moving `now` moves the clock, and the
    // Reset at the end must drop the source before that variable goes away.
    WallClock::SetSource([&] { return now; });
    GameObject* fx = w.Create("fx");
    auto* particles = fx->AddComponent<ParticleSystem>();
    particles->loop = false;
    particles->Stop();  // played on awake when added
    particles->Clear();
    auto* player = fx->AddComponent<IntervalParticleSystemPlayer>();
    player->particleSystemToPlay = particles;
    player->interval = 2;
    w.Step();
    EXPECT_FALSE(particles->isPlaying());
    // Scaled time stands still from here on, so only the wall clock can start the next play.
    w->time().timeScale = 0;
    now += std::chrono::seconds(7);  // three intervals missed: one play
    w.Step();
    EXPECT_TRUE(particles->isPlaying());
    particles->Stop();
    particles->Clear();
    // The clock has not moved since the last play. Missed intervals must not be kept as a backlog,
    // or the 5 seconds left over from 7 would start another play here.
    w.Step();
    EXPECT_FALSE(particles->isPlaying());

    player->interval = 0;  // every frame
    now += std::chrono::seconds(3);
    w.Step();
    EXPECT_TRUE(particles->isPlaying());
    WallClock::Reset();
}

TEST(AppLinks, SupportMailAndStorePageGoThroughTheAddressOpener) {
    TestWorld w;
    auto* info = w.Create("app")->AddComponent<Skylane::AppInfo>();
    info->APP_NAME = "Brimwald";
    info->SUPPORT_EMAIL = "help@example.org";
    info->PLAYSTORE_LINK = "https://play.example/brimwald";
    EXPECT_EQ(Skylane::Utilities::ContactAddress(*info, "1.2+3"),
              "mailto:help@example.org?subject=Brimwald%20%5B1.2%2B3%5D%20Support&body=");
    std::vector<std::string> opened;
    // The opener writes to a local vector. It is cleared before the ASSERT, which returns from the
    // test on failure and would otherwise leave it installed.
    Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    Skylane::Utilities::RateApp();
    Skylane::Utilities::ContactUs();
    Application::SetUrlOpener({});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://play.example/brimwald");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the version after the bracket is left unchecked.
    EXPECT_EQ(opened[1].rfind("mailto:help@example.org?subject=Brimwald%20%5B", 0), 0u);
}

}  // namespace
