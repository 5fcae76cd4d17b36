#include "app/InputRecorder.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

namespace app {

InputRecorder::InputRecorder(std::filesystem::path file) : m_file(std::move(file)) {
    m_out.open(m_file, std::ios::binary | std::ios::trunc);
    if (!m_out) throw engine::LoadError(m_file.string() + ": cannot write the replay there");
}

void InputRecorder::Record(std::uint64_t frame, const engine::Json& line) {
    engine::Json copy = line;
    copy.erase("at");
    copy.erase("frame");
    copy.erase("comment");
    Write(frame, std::move(copy));
}

void InputRecorder::Screen(std::uint64_t frame, int width, int height, const std::string& comment) {
    engine::Json line = {{"screen", {width, height}}};
    if (!comment.empty()) line["comment"] = comment;
    Write(frame, std::move(line));
}

void InputRecorder::Step(std::uint64_t frame, float dt) {
    // A float widened to double prints exactly and reads back to the same float.
    Write(frame, {{"dt", static_cast<double>(dt)}});
    m_out.flush();  // a session that ends in a crash keeps its replay up to the last frame
}

void InputRecorder::Clock(std::uint64_t frame, std::int64_t micros) { Write(frame, {{"clock", micros}}); }

void InputRecorder::Write(std::uint64_t frame, engine::Json line) {
    if (m_full) return;
    // "frame" first, as a person reads a line; the rest as the action has it.
    const std::string rest = line.dump();
    const std::string text = "{\"frame\":" + std::to_string(frame) + (rest.size() > 2 ? "," : "") + rest.substr(1) + "\n";
    // A replay is read back under the content-file cap: stop short of it rather than write one that is refused.
    if (m_written + text.size() > engine::k_MaxContentFileSize) {
        m_full = true;
        engine::Log::Warning(engine::Str("the replay ", m_file.string(), " is full (", engine::k_MaxContentFileSize,
                                         " bytes); the rest of the session is not recorded"));
        return;
    }
    m_out << text;
    m_written += text.size();
}

bool InputRecorder::Finish(std::string& error) {
    m_out.flush();
    m_out.close();
    if (!m_out) {
        error = "cannot write the replay " + m_file.string();
        return false;
    }
    return true;
}

}  // namespace app
