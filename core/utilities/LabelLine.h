#pragma once
// One line of a label kept up to date every frame without allocating: the parts are written into buffers kept
// from frame to frame, and the label's text is replaced only when the line changed.
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

#include "platform/ui/Text.h"

namespace Core::Utilities {

class LabelLine {
public:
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
