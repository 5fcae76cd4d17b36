#pragma once
// Base of the input schemes the input controller switches between (touch; keyboard and mouse). A scheme stays
// enabled while it is not the active one, so its subscriptions live; its handlers act only while it is active.
#include "platform/engine/Engine.h"

namespace TowerDefense::Input {

class InputScheme : public engine::Component {
public:
    // Asked while another scheme is active: whether this frame's input calls for this one.
    virtual bool ShouldActivate() const = 0;
    // Asked while this scheme is active: whether this frame's input no longer suits it.
    virtual bool ShouldDeactivate() const = 0;

    // This is the controller's active scheme (or there is no controller to choose one).
    bool isActiveScheme() const;
};

}  // namespace TowerDefense::Input
