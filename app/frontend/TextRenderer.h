#pragma once
// Text as OpenGL textures rendered with SDL2_ttf, cached by content so a steady label costs nothing per frame.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "app/frontend/Gl.h"

typedef struct _TTF_Font TTF_Font;

namespace app::frontend {

enum class TextAlign { Left, Center, Right };

// White glyphs on a transparent texture: draw it with the text colour as the vertex colour.
struct TextTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

class TextRenderer {
public:
    // Opens nothing yet; fonts are opened per pixel size on first use. A missing font file makes every
    // request return nullptr (the game still runs, without text).
    explicit TextRenderer(std::filesystem::path fontFile);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // `wrapWidth` > 0 breaks lines at that many pixels. nullptr for empty text or when no font is available.
    const TextTexture* Get(const std::string& text, int pixelSize, int wrapWidth = 0,
                           TextAlign align = TextAlign::Left, bool bold = false);
    // Draws `texture` with its top-left corner at (x, yTop) in the current pixel projection (y up).
    static void Draw(const TextTexture& texture, float x, float yTop, float r, float g, float b, float a);
    // Frees textures not used for a while; call once per frame.
    void EndFrame();

private:
    struct Entry {
        TextTexture texture;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, int, bool>;
    TTF_Font* Font(int pixelSize, bool bold);

    std::filesystem::path m_fontFile;
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    std::map<Key, Entry> m_cache;
    std::uint64_t m_frame = 0;
    bool m_fontMissing = false;
};

}  // namespace app::frontend
