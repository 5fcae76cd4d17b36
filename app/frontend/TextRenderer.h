#pragma once
// Texts rendered with SDL2_ttf into the interface's texture pages, cached by content so a steady label costs
// nothing per frame (a label not drawn for a while gives its place back).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "app/frontend/UiShapes.h"
#include "app/frontend/UiTexturePages.h"

typedef struct _TTF_Font TTF_Font;

namespace app::frontend {

enum class TextAlign { Left, Center, Right };

class TextRenderer {
public:
    // Opens nothing yet; fonts are opened per pixel size on first use. A missing font file makes every
    // request return nullptr (the game still runs, without text).
    TextRenderer(std::filesystem::path fontFile, UiTexturePages& pages);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // `wrapWidth` > 0 breaks lines at that many pixels. nullptr for empty text or when no font is available.
    // Looking up a cached text allocates nothing.
    const TextTexture* Get(std::string_view text, int pixelSize, int wrapWidth = 0, TextAlign align = TextAlign::Left,
                           bool bold = false);
    // Frees texts not used for a while; call once per frame.
    void EndFrame();

private:
    struct Entry {
        TextTexture texture;
        UiTexturePages::Placed placed;
        std::uint64_t lastUsed = 0;
    };
    // (text, pixel size, wrap width, alignment, bold); the cache looks up by a view of the same fields.
    using Key = std::tuple<std::string, int, int, int, bool>;
    using KeyView = std::tuple<std::string_view, int, int, int, bool>;
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return KeyView(std::get<0>(a), std::get<1>(a), std::get<2>(a), std::get<3>(a), std::get<4>(a)) <
                   KeyView(std::get<0>(b), std::get<1>(b), std::get<2>(b), std::get<3>(b), std::get<4>(b));
        }
    };
    TTF_Font* Font(int pixelSize, bool bold);

    std::filesystem::path m_fontFile;
    UiTexturePages& m_pages;
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    std::map<Key, Entry, KeyLess> m_cache;
    std::uint64_t m_frame = 0;
    bool m_fontMissing = false;
};

}  // namespace app::frontend
