// The shop's turning dragon stays whole in its view: every dragon of the roster, in every pose of its wing beat and
// at every angle of its turn, falls inside the camera's part of the screen and clear of the shop's panels and
// buttons, in portrait and landscape windows, in the Shop scene and on the main menu's shop page.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>
#include <sstream>

#include "app/frontend/model/ModelLoader.h"
#include "menus/MenuTestSupport.h"
#include "menus/TowerDefenseMainMenu.h"
#include "shop_ads/PlayerUpgrades.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::Vector3;

// The points of a model that can reach furthest in any direction, in any pose of any of its clips: for each of
// many directions spread over the sphere, the posed vertex lying furthest along it. A perspective view keeps a
// shape's outline on such points, so they stand for the whole model on the screen.
std::vector<Vector3> DragonOutlinePoints(const app::frontend::ModelData& model) {
    std::vector<Vector3> posed;
    std::vector<engine::Matrix4x4> nodes;
    auto addPose = [&](int animation, float time) {
        model.Pose(animation, time, nodes);
        for (std::size_t n = 0; n < model.nodes.size(); ++n) {
            if (model.nodes[n].mesh < 0) continue;
            for (const auto& primitive : model.meshes[static_cast<std::size_t>(model.nodes[n].mesh)].primitives)
                for (const auto& v : primitive.vertices) posed.push_back(nodes[n].MultiplyPoint(v.position));
        }
    };
    addPose(-1, 0);
    for (int a = 0; a < static_cast<int>(model.animations.size()); ++a)
        for (int k = 0; k < 8; ++k) addPose(a, model.animations[static_cast<std::size_t>(a)].duration * float(k) / 8.0f);
    constexpr int k_Directions = 120;
    std::vector<Vector3> outline;
    for (int i = 0; i < k_Directions; ++i) {
        // A Fibonacci spiral over the sphere.
        const float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(k_Directions), r = std::sqrt(1.0f - y * y);
        const float phi = float(i) * 2.39996323f;
        const Vector3 d{r * std::cos(phi), y, r * std::sin(phi)};
        const Vector3* best = &posed.front();
        for (const Vector3& p : posed)
            if (Vector3::Dot(p, d) > Vector3::Dot(*best, d)) best = &p;
        outline.push_back(*best);
    }
    return outline;
}

struct ShopFramingCase {
    std::string scene;
    int width, height;
};

std::string DescribeScreenRect(const engine::Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

class ShopFraming : public ::testing::TestWithParam<ShopFramingCase> {};

TEST_P(ShopFraming, TheTurningDragonStaysWholeInItsView) {
    const ShopFramingCase& f = GetParam();
    menus_testing::MenuSession s(f.scene, f.width, f.height);
    if (auto* menu = s.Find<TowerDefense::UI::HUD::TowerDefenseMainMenu>("menu")) {
        menu->ShowShopMenu();
        s.Step(2);
    }
    // Each dragon of the roster shown by the next button: every one has taken its place on the stand for this
    // screen.
    auto* next = s.Find<engine::Button>("btn-next");
    ASSERT_NE(next, nullptr);
    auto* shop = s.Find<::PlayerUpgrades>("shop");
    ASSERT_NE(shop, nullptr);
    for (std::size_t k = 0; k < shop->Character.size(); ++k) {
        next->Click();
        s.Step();
    }
    s.Step(30);  // the page's entrance (the dragon growing onto its stand) is over
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Rect view = camera->pixelRect();

    // The interface's pictures on the shop's canvas: nothing of the dragon may hide under them.
    std::vector<std::pair<std::string, engine::Rect>> covers;
    for (auto* image : s.Find("shop")->GetComponentsInChildren<engine::Image>())
        covers.emplace_back(image->gameObject().fileId(), image->GetComponent<engine::RectTransform>()->screenRect());
    ASSERT_FALSE(covers.empty());

    // The roster's models share one stand: the dragon shown now turns on it for them all.
    engine::MeshRenderer* stand = nullptr;
    for (int k = 0; auto* renderer = s.Find<engine::MeshRenderer>("model" + std::to_string(k)); ++k)
        if (renderer->gameObject().activeInHierarchy()) stand = renderer;
    ASSERT_NE(stand, nullptr) << "no dragon shown";
    ASSERT_GT(stand->transform().localScale().x, 0.1f) << "the dragon has not come onto its stand";
    std::vector<std::pair<std::string, std::vector<Vector3>>> dragons;
    for (int k = 0; auto* renderer = s.Find<engine::MeshRenderer>("model" + std::to_string(k)); ++k) {
        EXPECT_EQ(renderer->transform().localPosition(), stand->transform().localPosition()) << "model" << k;
        const auto file = app::frontend::LocateModel({BRIMWALD_DATA_DIR}, renderer->model);
        ASSERT_FALSE(file.empty()) << renderer->model;
        static std::map<std::string, std::vector<Vector3>> s_outlines;  // shared by the cases
        auto known = s_outlines.find(renderer->model);
        if (known == s_outlines.end())
            known = s_outlines.emplace(renderer->model, DragonOutlinePoints(app::frontend::LoadModelFile(file))).first;
        dragons.emplace_back(renderer->model, known->second);
    }
    ASSERT_GE(dragons.size(), 3u);

    // A whole turn, frame by frame. The dragons' extent on the screen over it goes with a failure, to show how
    // far out of place the stand is.
    float left = view.xMax(), bottom = view.yMax(), right = view.xMin(), top = view.yMin();
    std::string fault;
    for (int frame = 0; frame < 610; frame += 3) {
        const engine::Matrix4x4 placement = stand->localToWorldMatrix();
        for (const auto& [name, outline] : dragons)
            for (const Vector3& p : outline) {
                const Vector3 screen = camera->WorldToScreenPoint(placement.MultiplyPoint(p));
                const engine::Vector2 at{screen.x, screen.y};
                left = std::min(left, at.x), right = std::max(right, at.x);
                bottom = std::min(bottom, at.y), top = std::max(top, at.y);
                if (!fault.empty()) continue;
                std::ostringstream where;
                where << " at (" << at.x << ", " << at.y << ") in frame " << frame;
                if (screen.z < camera->nearClipPlane) fault = name + " reaches behind the camera" + where.str();
                else if (!view.Contains(at)) fault = name + " leaves its view " + DescribeScreenRect(view) + where.str();
                for (const auto& [id, rect] : covers)
                    if (fault.empty() && rect.Contains(at))
                        fault = name + " passes under " + id + " " + DescribeScreenRect(rect) + where.str();
            }
        s.Step(3);
    }
    EXPECT_EQ(fault, "") << "the dragons cover " << DescribeScreenRect({left, bottom, right - left, top - bottom})
                         << " over their turn";
}

void PrintTo(const ShopFramingCase& c, std::ostream* out) { *out << c.scene << " " << c.width << "x" << c.height; }

INSTANTIATE_TEST_SUITE_P(Shop, ShopFraming,
                         ::testing::Values(ShopFramingCase{"Shop", 540, 960}, ShopFramingCase{"Shop", 960, 540},
                                           ShopFramingCase{"Shop", 1080, 2340}, ShopFramingCase{"MainMenu", 960, 540}),
                         [](const auto& info) {
                             return info.param.scene + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
