// A copy made during play runs its creation hooks only once the whole copy, settings included, exists.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

// Loads an object whose probe comes before its sibling, instantiates it, and checks what the
// copy's probe noted inside its own OnCreate. The original's notes are not looked at.
class HookProbeSibling : public engine::Component {
public:
    int value = 0;
};

class HookProbe : public engine::Component {
public:
    int setting = 0;
    bool sawSibling = false;
    // Minus one means no sibling was found. A sibling found before its settings were copied would
    // give its default 0, so only the loaded 5 shows that both the component and its value were
    // there in time.
    int siblingValue = -1;
    int settingAtCreate = -1;
    void OnCreate() override {
        auto* sibling = GetComponent<HookProbeSibling>();
        sawSibling = sibling != nullptr;
        siblingValue = sibling ? sibling->value : -1;
        settingAtCreate = setting;
    }
};

BW_COMPONENT(HookProbeSibling, "InstantiateHooksTest.Sibling") { t.Setting("value", &HookProbeSibling::value); }
BW_COMPONENT(HookProbe, "InstantiateHooksTest.Probe") { t.Setting("setting", &HookProbe::setting); }

}  // namespace

TEST(InstantiateHooks, CreationHookOfACopySeesLaterSiblingsAndEverySetting) {
    testing_support::TestWorld w;
    w.Load(R"({"objects": [{"id": "a", "components": [
        {"type": "InstantiateHooksTest.Probe", "setting": 7},
        {"type": "InstantiateHooksTest.Sibling", "value": 5}]}]})");
    // Puts the original into play before the copy is made.
    w.Step();
    engine::GameObject* copy = w->Instantiate(*w.Find("a"));
    auto* probe = copy->GetComponent<HookProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->sawSibling);
    EXPECT_EQ(probe->siblingValue, 5);
    EXPECT_EQ(probe->settingAtCreate, 7);
}
