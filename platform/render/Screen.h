#pragma once
// The size of the screen the game draws to, in pixels: the window's size, or 1080 x 1920 (portrait) headless.
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // The front-end calls this when the window is resized; the runner for --screen WxH. Non-positive sizes throw
    // EngineError.
    static void SetSize(int width, int height);
    // Back to the headless default (for tests).
    static void ResetForTesting();

    static constexpr int k_DefaultWidth = 1080;
    static constexpr int k_DefaultHeight = 1920;
};

}  // namespace engine
