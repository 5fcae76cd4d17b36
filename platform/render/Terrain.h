#pragma once
// Ground shaped by a heightmap: the height and slope at any point (what creatures stand and fly over) and the
// colours a front-end paints it with by height and slope.
//
// The map covers `size` (x by z metres) centred on the object; a sample of 0 lies at the object's height plus
// `minHeight`, a sample of 1 at `maxHeight`. The heightmap is `data/terrain/<heightmap>.png` (first in each
// content folder), read when the terrain is created; a missing or unreadable file is logged as an error naming
// it and leaves the terrain flat at the object's height. Outside its area a terrain holds no ground.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"
#include "platform/render/Heightmap.h"

namespace engine {

class Terrain : public Component {
public:
    // Settings.
    std::string heightmap;  // the file's name under data/terrain/, without ".png"
    Vector2 size{100, 100};
    float minHeight = 0;
    float maxHeight = 20;
    // The look: sand up to `sandHeight` above the object, grass above, `peakColor` from `peakHeight`, and
    // rock where the ground is steeper than `rockSlope` degrees.
    Color sandColor{0.83f, 0.76f, 0.55f, 1};
    Color grassColor{0.33f, 0.55f, 0.24f, 1};
    Color rockColor{0.45f, 0.42f, 0.38f, 1};
    Color peakColor{0.95f, 0.96f, 0.98f, 1};
    float sandHeight = 1.2f;
    float peakHeight = 40;
    float rockSlope = 32;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Terrain() override;

    bool Covers(Vector3 point) const;
    // World height of the ground under the point's x and z (clamped to the edge outside the area).
    float HeightAt(Vector3 point) const;
    // Unit normal of the ground there (up, on flat ground).
    Vector3 NormalAt(Vector3 point) const;
    // The colour painted at a point of the ground with this height above the object and this normal.
    Color ColorAt(float heightAboveBase, Vector3 normal) const;
    const Heightmap& map() const { return m_map; }
    // Changes the map at run time (tests, tools); the front-end rebuilds its mesh when `revision` changes.
    void SetMap(Heightmap map);
    int revision() const { return m_revision; }

    // The enabled terrain whose area holds the point's x and z, or nullptr (one or two per level: a list).
    static Terrain* At(Vector3 point);

private:
    Heightmap m_map;
    int m_revision = 0;
    static std::vector<Terrain*> s_live;
};

}  // namespace engine
