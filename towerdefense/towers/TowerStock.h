#pragma once
// Fresh copies of the level's towers and of their level templates, made when the level starts and handed out as
// towers are built and upgraded, so that neither makes a copy in play. Each copy serves once: a sold or destroyed
// tower and a level replaced by an upgrade are destroyed as before and never handed out again, so a tower in play
// is as new as one copied on the spot. A copy waits switched off at the scene's root; taking it places it (or
// puts it under its tower) and switches it on, which runs its creation hooks then, as a new copy's would run.
// When a template's copies run out, or there is no stock, a copy is made there and then, readied as a stock copy
// is (room for its levels, its storage made). The scene's single instance (in the build interface's object).
#include <cstdint>
#include <vector>

#include "core/utilities/Singleton.h"
#include "platform/engine/Engine.h"

namespace TowerDefense::Towers {

class TowerLibrary;

class TowerStock : public Core::Utilities::Singleton<TowerStock> {
public:
    // Settings: copies made of each tower of the level's library and of each of its levels.
    int copiesOfEach = 4;

    // A copy of a tower template placed at `position` and `rotation` (as World::Instantiate places one).
    static engine::GameObject* CopyOf(const engine::GameObject& original, engine::Vector3 position,
                                      engine::Quaternion rotation);
    // A copy of a tower level template under `parent`, keeping the template's local place.
    static engine::GameObject* CopyOf(const engine::GameObject& original, engine::Transform& parent);

    // Copies of `original` left to hand out.
    int CountLeft(const engine::GameObject& original) const;
    // Makes `copiesOfEach` copies of each tower of the library and of each of its levels (the level's towers
    // when the level starts).
    void Fill(const TowerLibrary& library);

    void OnStart() override;

private:
    struct Shelf {
        const engine::GameObject* original = nullptr;
        std::vector<engine::Ref<engine::GameObject>> copies;
        std::size_t next = 0;  // copies are handed out in the order they were made
    };
    void Stock(const engine::GameObject& original, bool tower);
    // Readies a copy of a tower (`tower`) or of a tower level so that taking it and upgrading allocate nothing.
    static void Prepare(engine::GameObject& copy, bool tower);
    // The next live copy of `original`, still switched off; null when none is left.
    engine::GameObject* Next(const engine::GameObject& original);

    std::vector<Shelf> m_Shelves;
};

}  // namespace TowerDefense::Towers
