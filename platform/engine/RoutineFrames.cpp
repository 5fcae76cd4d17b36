#include <array>
#include <cstdlib>
#include <new>

#include "platform/engine/Routine.h"

namespace engine {

namespace {

constexpr std::size_t kRoutineFrameGrain = 64;
constexpr std::size_t kRoutineFrameClasses = 64;  // up to 4 KiB

struct FreeRoutineFrame {
    FreeRoutineFrame* next;
};

// One thread's free lists. Trivially destructible, so they stay usable while the thread's other objects are
// destroyed; the guard below hands the kept frames back to the heap when the thread ends, and frames given
// back after that go straight to the heap.
struct RoutineFrameLists {
    std::array<FreeRoutineFrame*, kRoutineFrameClasses> heads;
    RoutineFrames::Counts counts;
    bool guarded;
    bool ended;
};

constinit thread_local RoutineFrameLists t_routineFrames{};

struct RoutineFrameListsGuard {
    RoutineFrameListsGuard() { t_routineFrames.guarded = true; }
    ~RoutineFrameListsGuard() {
        for (FreeRoutineFrame*& head : t_routineFrames.heads)
            while (head) {
                FreeRoutineFrame* next = head->next;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
        t_routineFrames.counts.kept = 0;
        t_routineFrames.ended = true;
    }
};

void GuardRoutineFrameLists() {
    thread_local RoutineFrameListsGuard guard;
}

// 0 for a frame too large to keep, else the class (1-based) whose blocks are class * grain bytes.
std::size_t RoutineFrameClass(std::size_t bytes) {
    const std::size_t cls = (bytes + kRoutineFrameGrain - 1) / kRoutineFrameGrain;
    return cls >= 1 && cls <= kRoutineFrameClasses ? cls : 0;
}

}  // namespace

void* RoutineFrames::Take(std::size_t bytes) {
    RoutineFrameLists& lists = t_routineFrames;
    const std::size_t cls = RoutineFrameClass(bytes);
    if (cls == 0) {
        ++lists.counts.fromHeap;
        return ::operator new(bytes);
    }
    if (FreeRoutineFrame* head = lists.heads[cls - 1]) {
        lists.heads[cls - 1] = head->next;
        --lists.counts.kept;
        ++lists.counts.reused;
        return head;
    }
    if (!lists.guarded) GuardRoutineFrameLists();
    ++lists.counts.fromHeap;
    return ::operator new(cls * kRoutineFrameGrain);
}

void RoutineFrames::Give(void* frame, std::size_t bytes) noexcept {
    if (!frame) return;
    const std::size_t cls = RoutineFrameClass(bytes);
    RoutineFrameLists& lists = t_routineFrames;
    if (cls == 0 || lists.ended) {
        ::operator delete(frame);
        return;
    }
    auto* block = ::new (frame) FreeRoutineFrame{lists.heads[cls - 1]};
    lists.heads[cls - 1] = block;
    ++lists.counts.kept;
}

void RoutineFrames::Keep(std::size_t count, std::size_t upToBytes) {
    RoutineFrameLists& lists = t_routineFrames;
    if (lists.ended) return;
    if (!lists.guarded) GuardRoutineFrameLists();
    const std::size_t classes = std::min((upToBytes + kRoutineFrameGrain - 1) / kRoutineFrameGrain, kRoutineFrameClasses);
    for (std::size_t cls = 1; cls <= classes; ++cls) {
        std::size_t kept = 0;
        for (FreeRoutineFrame* f = lists.heads[cls - 1]; f && kept < count; f = f->next) ++kept;
        for (; kept < count; ++kept) {
            lists.heads[cls - 1] = ::new (::operator new(cls * kRoutineFrameGrain)) FreeRoutineFrame{lists.heads[cls - 1]};
            ++lists.counts.kept;
        }
    }
}

RoutineFrames::Counts RoutineFrames::ThisThread() { return t_routineFrames.counts; }

}  // namespace engine
