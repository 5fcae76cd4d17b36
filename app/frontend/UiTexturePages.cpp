/*
 * Packs RGBA pictures into shared GL textures and hands back where each one lies. Add tries the
 * full-size pages in order and makes a new one when none has room; PlaceOn then frames and uploads
 * the picture, and Remove returns its slot to the page's shelves. Pages are known by their index
 * in the list, so entries are emptied and reused but not erased. Creating, uploading and deleting
 * all need the GL context current.
 */
#include "app/frontend/UiTexturePages.h"

#include <algorithm>
#include <cstring>

#include "app/frontend/Gl.h"
#include "app/frontend/GlTexture.h"

namespace app::frontend {

UiTexturePages::~UiTexturePages() {
    for (Page& p : m_pages)
        if (p.texture) glDeleteTextures(1, &p.texture);
}

int UiTexturePages::NewPage(int width, int height) {
    // No pixels are given here; PlaceOn fills the page piece by piece.
    const GLuint texture = UploadRgbaTexture(nullptr, width, height, width * 4);
    // The place of a large picture's page that went with it is taken again first.
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (!m_pages[i].texture) {
            m_pages[i] = {texture, AtlasShelves(width, height)};
            return static_cast<int>(i);
        }
    m_pages.push_back({texture, AtlasShelves(width, height)});
    return static_cast<int>(m_pages.size()) - 1;
}

std::optional<UiTexturePages::Placed> UiTexturePages::PlaceOn(int page, const std::uint8_t* rgba, int width, int height,
                                                              int rowBytes) {
    Page& p = m_pages[static_cast<std::size_t>(page)];
    // One texel more on each side: a 30 by 10 picture takes a 32 by 12 slot.
    const int framedWidth = width + 2, framedHeight = height + 2;
    const std::optional<AtlasShelves::Slot> slot = p.shelves.Place(framedWidth, framedHeight);
    // A full page is no error: Add goes on to the next one.
    if (!slot) return std::nullopt;
    // The picture inside a frame of its own edge texels (the corners repeat the corner texels).
    m_staging.resize(static_cast<std::size_t>(framedWidth) * static_cast<std::size_t>(framedHeight) * 4);
    for (int y = 0; y < framedHeight; ++y) {
        // Repeats the first and last rows: at height 10, y 0 and 1 both read row 0, and y 10 and
        // 11 both read row 9.
        const int sy = std::clamp(y - 1, 0, height - 1);
        const std::uint8_t* source = rgba + static_cast<std::size_t>(sy) * static_cast<std::size_t>(rowBytes);
        std::uint8_t* row = m_staging.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(framedWidth) * 4;
        std::memcpy(row + 4, source, static_cast<std::size_t>(width) * 4);
        std::memcpy(row, source, 4);
        std::memcpy(row + static_cast<std::size_t>(framedWidth - 1) * 4, source + static_cast<std::size_t>(width - 1) * 4, 4);
    }
    glBindTexture(GL_TEXTURE_2D, p.texture);
    // The staging rows are packed without gaps whatever rowBytes was, so a row length left over
    // from another upload would skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot->x, slot->y, framedWidth, framedHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                    m_staging.data());
    const float pw = static_cast<float>(p.shelves.width()), ph = static_cast<float>(p.shelves.height());
    Placed placed;
    placed.page = page;
    placed.slot = *slot;
    // The region leaves the frame out: a 30 wide picture in a slot at x 32 of a 1024 page spans
    // 33/1024 to 63/1024.
    placed.region = {p.texture, static_cast<float>(slot->x + 1) / pw, static_cast<float>(slot->y + 1) / ph,
                     static_cast<float>(slot->x + 1 + width) / pw, static_cast<float>(slot->y + 1 + height) / ph};
    return placed;
}

std::optional<UiTexturePages::Placed> UiTexturePages::Add(const std::uint8_t* rgba, int width, int height, int rowBytes) {
    if (!rgba || width <= 0 || height <= 0) return std::nullopt;
    // The frame counts towards the limit, so with 1024 pages a shared picture has at most 1022
    // texels a side.
    if (width + 2 > m_pageSize || height + 2 > m_pageSize) return PlaceOn(NewPage(width + 2, height + 2), rgba, width, height, rowBytes);
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        // Passes over pages made for one large picture, and emptied entries, whose shelves are 0
        // by 0.
        if (m_pages[i].shelves.width() != m_pageSize || m_pages[i].shelves.height() != m_pageSize) continue;
        if (auto placed = PlaceOn(static_cast<int>(i), rgba, width, height, rowBytes)) return placed;
    }
    return PlaceOn(NewPage(m_pageSize, m_pageSize), rgba, width, height, rowBytes);
}

void UiTexturePages::Remove(const Placed& placed) {
    // A Placed that was never filled has page -1 and is ignored.
    if (placed.page < 0 || placed.page >= static_cast<int>(m_pages.size())) return;
    Page& p = m_pages[static_cast<std::size_t>(placed.page)];
    p.shelves.Release(placed.slot);
    // A page made for one large picture goes with it (its slot in the list stays, empty, so page numbers hold).
    if (p.shelves.empty() && (p.shelves.width() != m_pageSize || p.shelves.height() != m_pageSize) && p.texture) {
        glDeleteTextures(1, &p.texture);
        // Zero marks the entry as free for NewPage and tells the destructor there is nothing to
        // delete.
        p.texture = 0;
        p.shelves = AtlasShelves(0, 0);
    }
}

SolidTexel UiTexturePages::Solid() {
    if (!m_solid) {
        // A block of 4 by 4 rather than one texel: the point handed out is its middle, two texels
        // from each side, so filtering there reads only white. Its slot is not kept, so it is not
        // released.
        const std::uint8_t white[4 * 4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                               255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                               255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                               255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        if (auto placed = Add(white, 4, 4, 16))
            m_solid = SolidTexel{placed->region.texture, (placed->region.u0 + placed->region.u1) / 2,
                                 (placed->region.v0 + placed->region.v1) / 2};
        else
            m_solid = SolidTexel{};
    }
    return *m_solid;
}

}  // namespace app::frontend
