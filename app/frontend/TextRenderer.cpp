#include "app/frontend/TextRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "app/frontend/DrawCalls.h"
#include "app/frontend/GlTexture.h"
#include "platform/engine/Log.h"

namespace app::frontend {
namespace {

constexpr std::uint64_t k_EvictAfterFrames = 120;

}  // namespace

TextRenderer::TextRenderer(std::filesystem::path fontFile) : m_fontFile(std::move(fontFile)) {}

TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : m_cache) glDeleteTextures(1, &entry.texture.id);
    for (auto& [key, font] : m_fonts)
        if (font) TTF_CloseFont(font);
}

TTF_Font* TextRenderer::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    TTF_Font* font = m_fontMissing ? nullptr : TTF_OpenFont(m_fontFile.string().c_str(), pixelSize);
    if (!font && !m_fontMissing) {
        m_fontMissing = true;
        engine::Log::Warning(engine::Str("Cannot open the font ", m_fontFile.string(), ": ", TTF_GetError(),
                                         "; texts are not drawn"));
    }
    if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    m_fonts[key] = font;
    return font;
}

const TextTexture* TextRenderer::Get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align,
                                     bool bold) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, 512);
    Key key{text, pixelSize, std::max(wrapWidth, 0), static_cast<int>(align), bold};
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        it->second.lastUsed = m_frame;
        return &it->second.texture;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color white{255, 255, 255, 255};
    // The wrapped renderer also honours explicit line breaks, so it serves unwrapped text too.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!rendered) return nullptr;
    const GLuint texture = UploadSurfaceTexture(rendered);
    Entry entry;
    entry.texture.id = texture;
    entry.texture.width = rendered->w;
    entry.texture.height = rendered->h;
    entry.lastUsed = m_frame;
    SDL_FreeSurface(rendered);
    if (!texture) return nullptr;
    return &m_cache.emplace(std::move(key), entry).first->second.texture;
}

void TextRenderer::Draw(const TextTexture& t, float x, float yTop, float r, float g, float b, float a) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glColor4f(r, g, b, a);
    float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    // Texture rows run top-down; the pixel projection runs bottom-up.
    DrawCalls::Add();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(x, yTop - h);
    glTexCoord2f(1, 1);
    glVertex2f(x + w, yTop - h);
    glTexCoord2f(1, 0);
    glVertex2f(x + w, yTop);
    glTexCoord2f(0, 0);
    glVertex2f(x, yTop);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void TextRenderer::EndFrame() {
    ++m_frame;
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (m_frame - it->second.lastUsed > k_EvictAfterFrames) {
            glDeleteTextures(1, &it->second.texture.id);
            it = m_cache.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app::frontend
