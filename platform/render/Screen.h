#pragma once
// The size of the screen the game draws to, in pixels: the window's size, or 1080 x 1920 (portrait) headless;
// and whether the game's window has the input focus (the front-end reports it; headless runs keep focus unless
// the input script takes it away), so that the game can pause when the player switches away.
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // The front-end calls this when the window is resized; the runner for --screen WxH. Non-positive sizes throw
    // EngineError.
    static void SetSize(int width, int height);
    static bool focused();
    static void SetFocused(bool focused);
    // Back to the headless default (for tests).
    static void ResetForTesting();

    static constexpr int k_DefaultWidth = 1080;
    static constexpr int k_DefaultHeight = 1920;
};

}  // namespace engine
