#pragma once
// The desktop window: opens SDL2 + OpenGL, runs the game's frame loop in real time, feeds input, draws the
// world and the interface, plays sound, and saves a screenshot on request.
namespace app {
struct CommandLine;
}

namespace app::frontend {

// `brimwald play`: 0 on a clean run, 1 when the run logged an uncaught error, 2 when the window or the scene
// cannot be opened.
//
// BRIMWALD_CLICKS="FRAME:X,Y[;FRAME:X,Y...]" pushes a left mouse press at window pixel (X, Y) (top-left
// origin) before frame FRAME and its release two frames later, through the same event path as the real mouse;
// "FRAME:X,Y>X2,Y2" drags from (X, Y) to (X2, Y2) over twelve frames instead. Scripted checks of the window use it.
int RunGameWindow(const CommandLine& cl);

}  // namespace app::frontend
