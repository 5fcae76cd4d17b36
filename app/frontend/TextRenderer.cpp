/*
 * Turns a string and its style into a texture region, rendering it once and then serving it from a
 * cache. Get looks the text up, and on a miss asks Font for an open font, renders the text in
 * white, trims it to its inked pixels and places those in the shared pages. EndFrame advances the
 * frame counter that Get stamps on entries, and gives back the places of stale ones. A returned
 * pointer lasts until its entry is evicted, since map nodes do not move when others are added.
 */
#include "app/frontend/TextRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace app::frontend {
namespace {

constexpr std::uint64_t k_TextEvictAfterFrames = 120;

}  // namespace


TextRenderer::TextRenderer(std::filesystem::path fontFile, UiTexturePages& pages)
    : m_fontFile(std::move(fontFile)), m_pages(pages) {}

TextRenderer::~TextRenderer() {
    // The pages are held by reference and must outlive this object, because the cached places are
    // handed back here.
    for (auto& [key, entry] : m_cache) m_pages.Remove(entry.placed);
    for (auto& [key, font] : m_fonts)
        if (font) TTF_CloseFont(font);
}

TTF_Font* TextRenderer::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    TTF_Font* font = m_fontMissing ? nullptr : TTF_OpenFont(m_fontFile.string().c_str(), pixelSize);
    // The first failed open sets the flag, so the warning is logged once and later sizes are not
    // tried. The null is stored below as well, while fonts already open keep working.
    if (!font && !m_fontMissing) {
        m_fontMissing = true;
        engine::Log::Warning(engine::Str("Cannot open the font ", m_fontFile.string(), ": ", TTF_GetError(),
                                         "; texts are not drawn"));
    }
    if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    m_fonts[key] = font;
    return font;
}

const TextTexture* TextRenderer::Get(std::string_view text, int pixelSize, int wrapWidth, TextAlign align, bool bold) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, 512);
    const KeyView view{text, pixelSize, std::max(wrapWidth, 0), static_cast<int>(align), bold};
    if (auto it = m_cache.find(view); it != m_cache.end()) {
        // The stamp on every hit is what keeps a text in use from being evicted.
        it->second.lastUsed = m_frame;
        return &it->second.texture;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color white{255, 255, 255, 255};
    const std::string owned(text);
    // The wrapped renderer also honours explicit line breaks, so it serves unwrapped text too.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, owned.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!rendered) return nullptr;
    // RGBA32 names the bytes R, G, B, A in memory whatever the machine's byte order: what the pages take.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    Entry entry;
    entry.texture.width = rgba->w;
    entry.texture.height = rgba->h;
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    // Only the inked box goes to the pages, while width and height keep the full size for layout.
    const InkBox ink = InkOf(pixels, rgba->w, rgba->h, rgba->pitch);
    entry.texture.inkX = ink.x;
    entry.texture.inkY = ink.y;
    entry.texture.inkWidth = ink.width;
    entry.texture.inkHeight = ink.height;
    std::optional<UiTexturePages::Placed> placed;
    // Skips to the first inked pixel at four bytes per pixel: ink at (3, 2) with a pitch of 400
    // starts at byte 812.
    if (ink.width > 0)
        placed = m_pages.Add(pixels + static_cast<std::size_t>(ink.y) * static_cast<std::size_t>(rgba->pitch) +
                                 static_cast<std::size_t>(ink.x) * 4,
                             ink.width, ink.height, rgba->pitch);
    SDL_FreeSurface(rgba);
    // A text without ink, such as spaces, is still cached for its size. One that found no place is
    // not cached, so the next request tries again.
    if (ink.width > 0 && !placed) return nullptr;
    if (placed) {
        entry.texture.region = placed->region;
        entry.placed = *placed;
    }
    entry.lastUsed = m_frame;
    return &m_cache.emplace(Key{owned, pixelSize, std::max(wrapWidth, 0), static_cast<int>(align), bold}, entry)
                .first->second.texture;
}

void TextRenderer::EndFrame() {
    ++m_frame;
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        // A text last used at frame 10 is still kept at frame 130 and goes at 131.
        if (m_frame - it->second.lastUsed > k_TextEvictAfterFrames) {
            m_pages.Remove(it->second.placed);
            it = m_cache.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app::frontend
