#pragma once
// A body of water a creature can dive into: its surface is the object's height, its extent the box `size`
// (x by z) around the object, its bottom `depth` below the surface. Creatures treat the bottom as their ground
// there, and one whose body is below the surface is under water.
#include <vector>

#include "platform/engine/Engine.h"

namespace creature {

class Water : public engine::Component {
public:
    engine::Vector2 size{20, 20};
    float depth = 10;

    void OnEnable() override;
    void OnDisable() override;
    ~Water() override;

    float surface() const { return transform().position().y; }
    float bottom() const { return surface() - depth; }
    bool Covers(engine::Vector3 point) const;

    // The water whose area holds the point's x and z, or nullptr (a handful per level: a list, not a query).
    static Water* At(engine::Vector3 point);

private:
    static std::vector<Water*> s_live;
};

}  // namespace creature
