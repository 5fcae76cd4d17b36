/*
 * Remembers each raised text and hands it to the listeners.
 */
#include "platform/packages/creature/TextEvent.h"

namespace creature {

void TextEvent::Raise(const std::string& text) {
    // Stored first, so lastText is already current inside a listener.
    m_last = text;
    m_event.Raise(text);
}

BW_ASSET(TextEvent, "TextEvent") {
    t.Property("lastText", &TextEvent::lastText);
    t.Method("Raise", &TextEvent::Raise);
}

}  // namespace creature
