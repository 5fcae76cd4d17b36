#pragma once
// A star of a story level: a member of its StarsRuntimeSet while enabled. Collecting a star disables or
// destroys it, which takes it out of the set at once.
#include "core/utilities/RuntimeSet.h"

namespace Core::Utilities {

class Star;

class StarsRuntimeSet : public RuntimeSet<Star> {};

class Star : public engine::Component {
public:
    StarsRuntimeSet* RuntimeSet = nullptr;  // the set it belongs to

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Core::Utilities
