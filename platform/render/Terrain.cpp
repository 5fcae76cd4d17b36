/*
 * Turns a heightmap into ground that can be asked for its height, normal and colour at world
 * points. OnCreate loads the map through SetMap, NormalAt takes its slopes from HeightAt, and
 * ColorAt works only from the height and normal it is handed. Enabled terrains register themselves
 * in a shared list of plain pointers, which At searches.
 */
#include "platform/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

BW_COMPONENT(Terrain, "Terrain") {
    t.Setting("heightmap", &Terrain::heightmap);
    t.Setting("size", &Terrain::size);
    t.Setting("minHeight", &Terrain::minHeight);
    t.Setting("maxHeight", &Terrain::maxHeight);
    t.Setting("sandColor", &Terrain::sandColor);
    t.Setting("grassColor", &Terrain::grassColor);
    t.Setting("rockColor", &Terrain::rockColor);
    t.Setting("peakColor", &Terrain::peakColor);
    t.Setting("sandHeight", &Terrain::sandHeight);
    t.Setting("peakHeight", &Terrain::peakHeight);
    t.Setting("rockSlope", &Terrain::rockSlope);
}

std::vector<Terrain*> Terrain::s_live;

void Terrain::OnCreate() {
    if (heightmap.empty()) return;
    auto file = World::Current().FindContent("terrain", heightmap + ".png");
    if (!file) throw LoadError("Terrain: no heightmap data/terrain/" + heightmap + ".png");
    SetMap(Heightmap::Load(*file));
}

void Terrain::OnEnable() {
    // Kept free of duplicates, so enabling twice still leaves one entry.
    if (std::find(s_live.begin(), s_live.end(), this) == s_live.end()) s_live.push_back(this);
}
void Terrain::OnDisable() { std::erase(s_live, this); }
// Erased here as well as in OnDisable, so At cannot meet a dangling pointer; erasing an absent
// entry does nothing.
Terrain::~Terrain() { std::erase(s_live, this); }

void Terrain::SetMap(Heightmap map) {
    m_map = std::move(map);
    ++m_revision;
}

bool Terrain::Covers(Vector3 point) const {
    const Vector3 c = transform().position();
    return std::fabs(point.x - c.x) <= size.x / 2 && std::fabs(point.z - c.z) <= size.y / 2;
}

float Terrain::HeightAt(Vector3 point) const {
    const Vector3 c = transform().position();
    if (m_map.empty() || size.x <= 0 || size.y <= 0) return c.y;
    const float u = (point.x - c.x) / size.x + 0.5f;
    // With size.y 100, a point 50 m north of the centre gives v = 0 and one 50 m south gives v =
    // 1.
    const float v = 0.5f - (point.z - c.z) / size.y;  // row 0 is the north (largest z) edge
    return c.y + minHeight + (maxHeight - minHeight) * m_map.Sample(u, v);
}

Vector3 Terrain::NormalAt(Vector3 point) const {
    if (m_map.empty() || size.x <= 0 || size.y <= 0) return Vector3::up();
    // Central differences one cell apart.
    const float dx = size.x / static_cast<float>(m_map.width() - 1), dz = size.y / static_cast<float>(m_map.height() - 1);
    const float hx = HeightAt({point.x + dx, 0, point.z}) - HeightAt({point.x - dx, 0, point.z});
    const float hz = HeightAt({point.x, 0, point.z + dz}) - HeightAt({point.x, 0, point.z - dz});
    // Ground rising 1 m per metre along x gives (-1, 1, 0) before normalizing, a 45 degree slope.
    return Vector3{-hx / (2 * dx), 1, -hz / (2 * dz)}.normalized();
}

Color Terrain::ColorAt(float height, Vector3 normal) const {
    // Soft bands rather than hard edges: sand fades into grass over a metre, grass into the peaks over four.
    Color c = Color::Lerp(sandColor, grassColor, Mathf::InverseLerp(sandHeight, sandHeight + 1.0f, height));
    c = Color::Lerp(c, peakColor, Mathf::InverseLerp(peakHeight, peakHeight + 4.0f, height));
    // Rounding can leave normal.y just above 1, where acos would return NaN.
    const float slope = std::acos(Mathf::Clamp(normal.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    // Mixed in last, so steep ground turns to rock at any height. With rockSlope 32 the blend runs
    // from 28 to 36 degrees.
    return Color::Lerp(c, rockColor, Mathf::InverseLerp(rockSlope - 4.0f, rockSlope + 4.0f, slope));
}

Terrain* Terrain::At(Vector3 point) {
    // Where terrains overlap, the one enabled first wins.
    for (Terrain* t : s_live)
        if (t->Covers(point)) return t;
    return nullptr;
}

}  // namespace engine
