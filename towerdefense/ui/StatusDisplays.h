#pragma once
// The level's three readouts: the currency balance (CurrencyUI), the wave counter "n/total" with its progress
// bar, hidden until the first wave starts (WaveUI), and the total health left in the home bases
// (PlayerBaseHealth). Each composes its text into a line it keeps, so an update allocates nothing.
#include "core/utilities/LabelLine.h"
#include "platform/engine/Engine.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine
namespace Core::Economy {
class Currency;
}
namespace Core::Health {
struct HealthChangeInfo;
}

namespace TowerDefense::UI {

class CurrencyUI : public engine::Component {
public:
    engine::Ref<engine::Text> display;

    void OnStart() override;
    void OnDestroy() override;

private:
    void UpdateDisplay();
    Core::Economy::Currency* m_Currency = nullptr;
    Core::Utilities::LabelLine m_Line;
};

class WaveUI : public engine::Component {
public:
    engine::Ref<engine::Text> display;
    engine::Ref<engine::Image> waveFillImage;

    void UpdateDisplay();
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    int m_TotalWaves = 0;
    engine::Ref<engine::Canvas> m_Canvas;
    Core::Utilities::LabelLine m_Line;
};

class PlayerBaseHealth : public engine::Component {
public:
    engine::Ref<engine::Text> display;

    void UpdateDisplay();
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnBaseDamaged(Core::Health::HealthChangeInfo info);
    bool m_Subscribed = false;
    Core::Utilities::LabelLine m_Line;
};

}  // namespace TowerDefense::UI
