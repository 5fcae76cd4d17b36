#pragma once
// Writes a window session as a replay: the input-script lines that stood for every touch, mouse, key and focus
// event the window fed the game (and every script line it ran), each frame's time step ("dt"), the screen size
// and the wall clock the game read ("clock", see ReplayClock.h), all timed by frame, so `brimwald run SCENE
// --input FILE` steps the same frames with the same input at the same times.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Engine.h"

namespace app {

class InputRecorder {
public:
    // Opens (replaces) the file; throws engine::LoadError when it cannot be written.
    explicit InputRecorder(std::filesystem::path file);

    const std::filesystem::path& file() const { return m_file; }
    // A line fed before frame `frame` (from 1); its own timing is replaced by that frame.
    void Record(std::uint64_t frame, const engine::Json& line);
    // The screen the game sees from frame `frame` on; `comment` explains the file on its first line.
    void Screen(std::uint64_t frame, int width, int height, const std::string& comment = "");
    // The time step of frame `frame`, written once the frame's input is.
    void Step(std::uint64_t frame, float dt);
    // The wall clock the game reads from frame `frame` on, in microseconds since 1970 (UTC).
    void Clock(std::uint64_t frame, std::int64_t micros);
    // Flushes the file; false with the reason when some of it could not be written.
    bool Finish(std::string& error);

private:
    void Write(std::uint64_t frame, engine::Json line);

    std::filesystem::path m_file;
    std::ofstream m_out;
    std::uintmax_t m_written = 0;
    bool m_full = false;
};

}  // namespace app
