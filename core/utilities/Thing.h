#pragma once
// A member of a ThingRuntimeSet while enabled; in story levels, an energy checkpoint. Reaching a checkpoint
// disables or destroys it, which takes it out of the set at once.
#include "core/utilities/RuntimeSet.h"

namespace Core::Utilities {

class Thing;

class ThingRuntimeSet : public RuntimeSet<Thing> {};

class Thing : public engine::Component {
public:
    ThingRuntimeSet* RuntimeSet = nullptr;  // the set it belongs to

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Core::Utilities
