#pragma once
// One short message from the game's services to the player ("Progress is not being saved"), shown by the
// window as a small banner until it is cleared or runs out. Headless runs keep it for inspection only; whoever
// shows a notice also logs what happened. Thread-safe.
#include <optional>
#include <string>

namespace engine {

class PlayerNotice {
public:
    // Shows text until Clear (or another notice replaces it).
    static void Show(const std::string& text);
    // Shows text for `seconds` of wall time.
    static void ShowFor(const std::string& text, double seconds);
    // Clears the notice if it is still the one showing `text` (empty: whatever shows).
    static void Clear(const std::string& text = {});
    // The notice to show now, if any.
    static std::optional<std::string> Current();
};

}  // namespace engine
