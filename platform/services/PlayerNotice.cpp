/*
 * Holds a single notice with an optional deadline, shared by all threads under one mutex. No timer
 * runs: a notice that has run out is dropped when Current is next asked for it.
 */
#include "platform/services/PlayerNotice.h"

#include <chrono>
#include <mutex>

namespace engine {
namespace notice_detail {

using Clock = std::chrono::steady_clock;

struct NoticeState {
    std::mutex mutex;
    std::string text;
    std::optional<Clock::time_point> until;  // none: until cleared
};

NoticeState& Notice() {
    static NoticeState state;
    return state;
}

}  // namespace notice_detail

using namespace notice_detail;

void PlayerNotice::Show(const std::string& text) {
    std::lock_guard lock(Notice().mutex);
    Notice().text = text;
    // Drops the deadline of an earlier ShowFor, which would otherwise end this notice too.
    Notice().until.reset();
}

void PlayerNotice::ShowFor(const std::string& text, double seconds) {
    std::lock_guard lock(Notice().mutex);
    Notice().text = text;
    // The steady clock keeps the deadline right when the system time is changed. The cast turns
    // fractional seconds into whole clock ticks.
    Notice().until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void PlayerNotice::Clear(const std::string& text) {
    std::lock_guard lock(Notice().mutex);
    // Comparing the text keeps a service from clearing a newer notice that has replaced its own.
    if (text.empty() || Notice().text == text) {
        Notice().text.clear();
        Notice().until.reset();
    }
}

std::optional<std::string> PlayerNotice::Current() {
    std::lock_guard lock(Notice().mutex);
    NoticeState& s = Notice();
    if (s.text.empty()) return std::nullopt;
    if (s.until && Clock::now() >= *s.until) {
        s.text.clear();
        s.until.reset();
        return std::nullopt;
    }
    return s.text;
}

}  // namespace engine
