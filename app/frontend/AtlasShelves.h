#pragma once
// Places rectangles in a texture page row by row ("shelves"): a rectangle goes on the lowest shelf of about its
// height with room left, or on a new shelf; a shelf whose rectangles were all released is free again for any that
// fit its height. No GL: UiTexturePages keeps one per page.
#include <optional>
#include <vector>

namespace app::frontend {

class AtlasShelves {
public:
    struct Slot {
        int x = 0, y = 0, width = 0, height = 0;
        int shelf = -1;
    };

    AtlasShelves(int width, int height) : m_width(width), m_height(height) {}

    // A place for a width x height rectangle, or nothing when the page has no room for it.
    std::optional<Slot> Place(int width, int height);
    // Gives back a slot Place returned (once).
    void Release(const Slot& slot);
    // Nothing placed and not yet released.
    bool empty() const { return m_live == 0; }

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    struct Shelf {
        int y = 0, height = 0;
        int used = 0;  // the width taken from the left
        int live = 0;  // slots placed on it and not released
    };
    static Slot Take(Shelf& shelf, int index, int width, int height);

    int m_width, m_height;
    int m_top = 0;  // rows taken by shelves
    int m_live = 0;
    std::vector<Shelf> m_shelves;
};

}  // namespace app::frontend
