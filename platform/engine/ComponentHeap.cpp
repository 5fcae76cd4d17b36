#include "platform/engine/ComponentHeap.h"

#include <new>

namespace engine::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool k_componentSlots = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool k_componentSlots = false;
#else
constexpr bool k_componentSlots = true;
#endif
#else
constexpr bool k_componentSlots = true;
#endif

// Each block holds slots of one size class.
constexpr std::size_t k_componentBlockBytes = 64 * 1024;
constexpr std::size_t k_componentClasses = ComponentHeap::k_largestSlot / ComponentHeap::k_slotStep;

struct FreeSlot {
    FreeSlot* next;
};

struct SlotClass {
    FreeSlot* freed = nullptr;  // slots given back, last first
    char* fresh = nullptr;      // the next never-used slot of the newest block
    char* end = nullptr;        // the end of the newest block's slots
};

struct SlotHeap {
    SlotClass classes[k_componentClasses];
    std::size_t blocks = 0;
    void (*count)() = nullptr;
};

// Never destroyed: components may end during static destruction, after any other static is gone.
SlotHeap& TheSlotHeap() {
    static SlotHeap* heap = new SlotHeap;
    return *heap;
}

std::size_t SlotClassOf(std::size_t size) { return (size + ComponentHeap::k_slotStep - 1) / ComponentHeap::k_slotStep - 1; }

}  // namespace

void* ComponentHeap::Allocate(std::size_t size) {
    if (!k_componentSlots || size == 0 || size > k_largestSlot) return ::operator new(size);
    SlotHeap& heap = TheSlotHeap();
    if (heap.count) heap.count();
    SlotClass& slots = heap.classes[SlotClassOf(size)];
    if (FreeSlot* slot = slots.freed) {
        slots.freed = slot->next;
        return slot;
    }
    const std::size_t step = (SlotClassOf(size) + 1) * k_slotStep;
    if (slots.fresh == nullptr || slots.end - slots.fresh < static_cast<std::ptrdiff_t>(step)) {
        auto* block = static_cast<char*>(::operator new(k_componentBlockBytes));
        ++heap.blocks;
        slots.fresh = block;
        slots.end = block + k_componentBlockBytes / step * step;
    }
    void* slot = slots.fresh;
    slots.fresh += step;
    return slot;
}

void ComponentHeap::Free(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    if (!k_componentSlots || size == 0 || size > k_largestSlot) {
        ::operator delete(memory);  // unsized: clang declares the sized one only with -fsized-deallocation
        return;
    }
    SlotClass& slots = TheSlotHeap().classes[SlotClassOf(size)];
    auto* slot = static_cast<FreeSlot*>(memory);
    slot->next = slots.freed;
    slots.freed = slot;
}

std::size_t ComponentHeap::BlockCount() { return TheSlotHeap().blocks; }

void ComponentHeap::SetSlotCounter(void (*count)()) { TheSlotHeap().count = count; }

bool ComponentHeap::Enabled() { return k_componentSlots; }

}  // namespace engine::detail
