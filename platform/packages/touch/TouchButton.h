#pragma once
// One on-screen button of the touch controls, named for queries: fed by a click on the UI button of its object,
// by a key of the engine input mapped to it, or by scene-bound calls of Press, Release and Tap.
#include <string>

#include "platform/engine/Engine.h"

namespace touchcontrols {

class TouchButton : public engine::Component {
public:
    std::string buttonName;
    // Engine key name ("e", "Space", ...) that works the button too; empty for none.
    std::string key;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void Press();
    void Release();
    void Tap();
};

}  // namespace touchcontrols
