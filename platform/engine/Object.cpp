#include "platform/engine/Object.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Reflection.h"

namespace engine {
constinit detail::ObjectSlots detail::g_objectSlots;

namespace {

// The rest of the table: the free slots and counters. Never destroyed, like the slots.
struct ObjectTableState {
    std::uint32_t capacity = 0;  // slots room
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
    std::uint64_t nextInstanceId = 1;
};

ObjectTableState& TheObjectTable() {
    static ObjectTableState* table = new ObjectTableState;
    return *table;
}

// Room for `capacity` slots, the old ones kept; the free list gets room for all of them, so a removal never
// allocates.
void GrowObjectSlots(ObjectTableState& t, std::uint32_t capacity) {
    detail::ObjectSlots& table = detail::g_objectSlots;
    auto* slots = new detail::ObjectSlot[capacity];
    std::copy(table.slots, table.slots + table.count, slots);
    delete[] table.slots;
    table.slots = slots;
    t.capacity = capacity;
    t.free.reserve(capacity);
}

}  // namespace

Object::Object() : m_handle(ObjectTable::Add(this)), m_instanceId(TheObjectTable().nextInstanceId++) {}

Object::~Object() { ObjectTable::Remove(m_handle); }

std::string Object::TypeName() const {
    if (const TypeInfo* info = Registry::Find(typeid(*this))) return info->name;
    return typeid(*this).name();
}

ObjectHandle ObjectTable::Add(Object* object) {
    ObjectTableState& t = TheObjectTable();
    detail::ObjectSlots& table = detail::g_objectSlots;
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = std::max<std::uint32_t>(table.count, 1);  // slot 0 is never handed out: a zero handle is absent
        if (index >= t.capacity) GrowObjectSlots(t, std::max<std::uint32_t>(1024, 2 * t.capacity));
        table.count = index + 1;
    }
    table.slots[index].object = object;
    ++t.live;
    return {index, table.slots[index].generation};
}

void ObjectTable::Remove(ObjectHandle handle) {
    ObjectTableState& t = TheObjectTable();
    detail::ObjectSlots& table = detail::g_objectSlots;
    if (handle.slot == 0 || handle.slot >= table.count) return;
    detail::ObjectSlot& s = table.slots[handle.slot];
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    ++s.generation;  // every old handle to this slot now reads as absent
    t.free.push_back(handle.slot);
    --t.live;
}

std::size_t ObjectTable::LiveCount() { return TheObjectTable().live; }

void ThrowMissingReference(const std::type_info& type) {
    const TypeInfo* info = Registry::Find(type);
    std::string name = info ? info->name : type.name();
    throw MissingReferenceError("The object of type '" + name +
                                "' has been destroyed or was never assigned, but it is still being accessed.");
}

}  // namespace engine
