// Controls kept clear of a banner ad at the bottom edge: raised together by the banner's height while one shows
// (eased, not jumped), back where the scene put them once it goes; a banner at the top moves nothing.
#include <gtest/gtest.h>

#include "platform/packages/ads/AdScreen.h"
#include "platform/packages/ads/BannerClearance.h"
#include "platform/packages/ads/SimulatedNetwork.h"
#include "platform/render/Screen.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(BannerClearance, ControlsRiseTogetherAboveABottomBannerAndComeBackWhenItGoes) {
    Screen::SetSize(540, 960);
    TestWorld w;
    Canvas* canvas = ui_test::MakeCanvas(w, "hud", 0);
    canvas->referenceResolution = {1080, 1920};  // half a canvas unit per pixel here
    canvas->matchWidthOrHeight = 0.5f;
    GameObject* low = ui_test::MakeBox(w, "low", *canvas, {300, 40, 170, 170});
    GameObject* high = ui_test::MakeBox(w, "high", *canvas, {300, 250, 170, 170});
    for (GameObject* control : {low, high}) control->AddComponent<ads::BannerClearance>();
    const auto bottom = [](GameObject* o) { return o->GetComponent<RectTransform>()->screenRect().y; };
    w.Step();
    const float lowAt = bottom(low), highAt = bottom(high);

    auto network = ads::SimulatedNetwork::OpenWith("ClearanceTest", {});
    const int top = network->CreateBanner(true);
    network->SetBannerLoaded(top, true);
    network->SetBannerVisible(top, true);
    w.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(bottom(low), lowAt) << "a banner at the top leaves the controls alone";

    const int banner = network->CreateBanner(false);
    network->SetBannerLoaded(banner, true);
    network->SetBannerVisible(banner, true);
    const Rect strip = ads::AdScreen::BannerRect(540, 960, false);
    ASSERT_GT(strip.yMax(), lowAt) << "the banner would cover the lower control";
    w.Step();
    EXPECT_GT(bottom(low), lowAt);
    EXPECT_LT(bottom(low), strip.yMax()) << "eased, not jumped";
    w.StepSeconds(0.5f);
    EXPECT_GT(bottom(low), strip.yMax());
    EXPECT_FLOAT_EQ(bottom(high) - bottom(low), highAt - lowAt) << "the group keeps its shape";

    network->SetBannerVisible(banner, false);
    w.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(bottom(low), lowAt);
    EXPECT_FLOAT_EQ(bottom(high), highAt);
}

}  // namespace
