#pragma once
// One line of a label kept up to date every frame without allocating: the parts are written into buffers kept
// from frame to frame, and the label's text is replaced only when the line changed.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

#include "core/utilities/TextFormat.h"
#include "platform/ui/Text.h"

namespace Core::Utilities {

class LabelLine {
public:
    // Parts beside text and whole numbers: a number with exactly `decimals` digits after the point (12.50), a
    // number as people read it (25, 12.5, 0.75; as NumberText writes it), and a text in upper case.
    struct Fixed {
        double value;
        int decimals;
    };
    struct Number {
        double value;
    };
    struct Upper {
        std::string_view text;
    };

    // Keeps room for lines of up to `characters` (and in `label`'s text, if given), so that composing and showing
    // them allocates nothing: for labels made with their screen, before the frames that fill them.
    void Reserve(std::size_t characters, engine::Text* label = nullptr) {
        m_line.reserve(characters);
        m_next.reserve(characters);
        if (label) label->text.reserve(characters);
    }

    // Makes the line of these parts (text and whole numbers, in order); true when it differs from the last one.
    template <typename... Parts>
    bool Compose(const Parts&... parts) {
        m_next.clear();
        (Append(parts), ...);
        if (m_next == m_line && m_composed) return false;
        m_line.swap(m_next);
        m_composed = true;
        return true;
    }
    // Composes, then shows the line in `label` (if any) when the label shows something else.
    template <typename... Parts>
    void Show(engine::Text* label, const Parts&... parts) {
        Compose(parts...);
        if (label && label->text != m_line) label->text.assign(m_line);
    }

    const std::string& line() const { return m_line; }

private:
    void Append(std::string_view text) { m_next.append(text); }
    void Append(char c) { m_next.push_back(c); }
    void Append(Fixed f) { m_next.append(PrintFixed(f.value, f.decimals).view()); }
    void Append(Number n) { m_next.append(PrintNumber(n.value).view()); }
    void Append(Upper u) {
        for (const char c : u.text) m_next.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    template <std::integral Number>
        requires(!std::same_as<Number, char> && !std::same_as<Number, bool>)
    void Append(Number n) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        m_next.append(digits, end);
    }

    std::string m_line, m_next;
    bool m_composed = false;
};

}  // namespace Core::Utilities
