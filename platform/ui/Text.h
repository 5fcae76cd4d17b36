#pragma once
// A label: a string drawn in the widget's rectangle. With rich text on, <b>, <i>, <color=...> and <size=...>
// tags style the text; `plainText()` is the text with those tags removed. An outline colour with some alpha draws
// a ring round the glyphs (labels over the 3D world).
#include <string>

#include "platform/ui/Widget.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };

class Text : public Graphic {
public:
    // Settings.
    std::string text;
    std::string font;  // font name ("" = the default font)
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    // A ring of this colour drawn round the glyphs (alpha 0: none), so a label stays readable over the world.
    Color outlineColor{0, 0, 0, 0};
    bool richText() const { return supportRichText; }
    void SetRichText(bool on) { supportRichText = on; }

    std::string plainText() const;

    Text() { raycastTarget = false; }
};

}  // namespace engine
