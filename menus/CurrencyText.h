#pragma once
// A coin balance kept current while it is on screen: writes every text the currency-changed event asset
// passes (the level-progress GameManager raises it with the new balance after each change) into `text`.
// Pages write the balance when they open (SimpleMainMenuPage.currencyText); this keeps it right after a
// purchase on the same page.
#include "platform/engine/Engine.h"

namespace creature {
class TextEvent;
}
namespace engine {
class Text;
}

namespace Core::UI {

class CurrencyText : public engine::Component {
public:
    creature::TextEvent* currencyChanged = nullptr;
    engine::Ref<engine::Text> text;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed(const std::string& balance);
};

}  // namespace Core::UI
