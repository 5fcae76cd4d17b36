/*
 * Draws uniform random points from a set of triangles, first choosing a triangle by area and then
 * a point inside it. The areas are stored per triangle and summed in completeArea, so
 * RecomputeArea must run after the triangles change.
 */
#include "towerdefense/agents/MeshObject.h"

#include <cmath>

#include "core/collections/IListExtensions.h"

namespace TowerDefense::Agents {

Triangle::Triangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c) : v0(a), v1(b), v2(c), area(HeronArea(a, b, c)) {}

float Triangle::HeronArea(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c) {
    const double x = engine::Vector3::Distance(a, b), y = engine::Vector3::Distance(b, c), z = engine::Vector3::Distance(c, a);
    const double s = (x + y + z) / 2;
    // Sides 3, 4 and 5 give s = 6 and a product of 6 * 3 * 2 * 1 = 36, so the area is 6.
    const double product = s * (s - x) * (s - y) * (s - z);
    // Rounding can push the product of a flat triangle just below zero, where the root would be
    // NaN.
    return product > 0 ? static_cast<float>(std::sqrt(product)) : 0.0f;
}

MeshObject::MeshObject(std::vector<Triangle> tris) : triangles(std::move(tris)) { RecomputeArea(); }

void MeshObject::RecomputeArea() {
    completeArea = 0;
    for (const Triangle& t : triangles) completeArea += t.area;
}

engine::Vector3 MeshObject::RandomPointInMesh() const {
    const Triangle& t = triangles[static_cast<std::size_t>(Core::Utilities::IListExtensions::WeightedSelectionIndex(
        triangles, completeArea, [](const Triangle& tri) { return tri.area; }))];
    float r1 = engine::Random::value(), r2 = engine::Random::value();
    // Pairs beyond the diagonal are folded back: 0.8 and 0.6 become 0.2 and 0.4, leaving 0.4 for
    // v2 instead of -0.4, which would lie outside.
    if (r1 + r2 >= 1) {
        r1 = 1 - r1;
        r2 = 1 - r2;
    }
    return t.v0 * r1 + t.v1 * r2 + t.v2 * (1 - r1 - r2);
}

BW_RECORD(Triangle, "Triangle") {
    t.Setting("v0", &Triangle::v0);
    t.Setting("v1", &Triangle::v1);
    t.Setting("v2", &Triangle::v2);
}
BW_RECORD(MeshObject, "MeshObject") { t.Setting("triangles", &MeshObject::triangles); }

}  // namespace TowerDefense::Agents
