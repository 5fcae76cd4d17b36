#pragma once
// The textures the interface draws from: pages (1024 texels square) shared by the sprites and the rendered texts,
// so a canvas draws from one texture. Each picture keeps a one-texel frame repeating its edge, so a picture
// stretched or drawn at a fraction of a pixel samples as if it had a texture of its own clamped to its edge. The
// first page also holds the white texel flat fills use. A picture larger than a page gets a page of its own.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/frontend/AtlasShelves.h"
#include "app/frontend/UiShapes.h"

namespace app::frontend {

class UiTexturePages {
public:
    struct Placed {
        AtlasRegion region;
        int page = -1;
        AtlasShelves::Slot slot;
    };

    explicit UiTexturePages(int pageSize = 1024) : m_pageSize(pageSize) {}
    ~UiTexturePages();
    UiTexturePages(const UiTexturePages&) = delete;
    UiTexturePages& operator=(const UiTexturePages&) = delete;

    // Copies a picture of 8-bit RGBA rows (`rowBytes` apart, top row first) into a page. Needs a GL context.
    std::optional<Placed> Add(const std::uint8_t* rgba, int width, int height, int rowBytes);
    // Frees a picture's place for later ones (a page of its own is deleted).
    void Remove(const Placed& placed);
    // The white texel of the first page (made on first use).
    SolidTexel Solid();

private:
    struct Page {
        std::uint32_t texture = 0;
        AtlasShelves shelves;
    };
    std::optional<Placed> PlaceOn(int page, const std::uint8_t* rgba, int width, int height, int rowBytes);
    int NewPage(int width, int height);

    int m_pageSize;
    std::vector<Page> m_pages;
    std::optional<SolidTexel> m_solid;
    std::vector<std::uint8_t> m_staging;  // a picture with its frame, before upload
};

}  // namespace app::frontend
