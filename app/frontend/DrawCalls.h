#pragma once
// Counts the draw calls the window makes (each glDraw* or glBegin..glEnd batch): the drawers add theirs, the
// window reads and resets the count once per frame for the F3 overlay and the end-of-run summary.
namespace app::frontend {

class DrawCalls {
public:
    static void Add(int calls = 1) { s_count += calls; }
    // This frame's count, and a fresh start for the next one.
    static int TakeFrame() {
        const int n = s_count;
        s_count = 0;
        return n;
    }

private:
    static inline int s_count = 0;
};

}  // namespace app::frontend
