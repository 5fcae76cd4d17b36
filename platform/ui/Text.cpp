/*
 * Registers the label's settings and derives its plain text by scanning once for rich text tags
 * and copying the rest.
 */
#include "platform/ui/Text.h"

#include "platform/engine/Engine.h"

namespace engine {

BW_ENUM(TextAnchor, "TextAnchor",
        {{"UpperLeft", TextAnchor::UpperLeft},
         {"UpperCenter", TextAnchor::UpperCenter},
         {"UpperRight", TextAnchor::UpperRight},
         {"MiddleLeft", TextAnchor::MiddleLeft},
         {"MiddleCenter", TextAnchor::MiddleCenter},
         {"MiddleRight", TextAnchor::MiddleRight},
         {"LowerLeft", TextAnchor::LowerLeft},
         {"LowerCenter", TextAnchor::LowerCenter},
         {"LowerRight", TextAnchor::LowerRight}});

BW_COMPONENT(Text, "Text") {
    t.Base<Graphic>();
    t.Setting("text", &Text::text);
    t.Setting("font", &Text::font);
    t.Setting("fontSize", &Text::fontSize);
    t.Setting("alignment", &Text::alignment);
    t.Setting("supportRichText", &Text::supportRichText);
    t.Setting("outlineColor", &Text::outlineColor);
    t.Accessor("richText", &Text::richText, &Text::SetRichText);
}

// Tags are dropped one by one without checking that they pair up, and names must match exactly,
// case included. With supportRichText off the string is returned untouched.
std::string Text::plainText() const {
    if (!supportRichText) return text;
    // Only the tags rich text knows are markup; any other '<' is part of the text.
    static const char* const k_Tags[] = {"b", "i", "color", "size", "material", "quad"};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                // Reduces a tag to its bare name, so "color=red" and "/color" both become "color".
                if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
                tag = tag.substr(0, tag.find('='));
                bool known = false;
                for (const char* k : k_Tags) known = known || tag == k;
                if (known) {
                    // Jumps to the '>' and the loop's increment steps past it. For an unknown tag
                    // only the '<' is copied and scanning resumes right after it, so in "a < <b>x"
                    // the first '<' stays and the later <b> is still removed.
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace engine
