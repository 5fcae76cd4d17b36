#pragma once
// The triangles of a node's area in the area's local space, and uniform random points over them.
#include <vector>

#include "platform/engine/Engine.h"
#include "towerdefense/health/ValidatedRecordCodec.h"

namespace TowerDefense::Agents {

struct Triangle {
    engine::Vector3 v0, v1, v2;
    float area = 0;  // by Heron's formula from the side lengths, computed when the triangle is read or built

    Triangle() = default;
    Triangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);
    static float HeronArea(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);
    static void AfterSettingsRead(Triangle& t) { t.area = HeronArea(t.v0, t.v1, t.v2); }
};

struct MeshObject {
    std::vector<Triangle> triangles;
    float completeArea = 0;  // the sum of the triangles' areas

    MeshObject() = default;
    explicit MeshObject(std::vector<Triangle> tris);
    void RecomputeArea();
    // A triangle chosen by area, then a uniform point inside it. Throws for a mesh without area.
    engine::Vector3 RandomPointInMesh() const;
    static void AfterSettingsRead(MeshObject& m) { m.RecomputeArea(); }
};

}  // namespace TowerDefense::Agents

template <>
struct engine::Codec<TowerDefense::Agents::Triangle> : engine::ValidatedRecordCodec<TowerDefense::Agents::Triangle> {};
template <>
struct engine::Codec<TowerDefense::Agents::MeshObject> : engine::ValidatedRecordCodec<TowerDefense::Agents::MeshObject> {};
