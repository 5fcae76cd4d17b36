#include "platform/engine/Object.h"

#include <vector>

#include "platform/engine/Reflection.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
    std::uint64_t nextInstanceId = 1;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() : m_handle(ObjectTable::Add(this)), m_instanceId(TheTable().nextInstanceId++) {}

Object::~Object() { ObjectTable::Remove(m_handle); }

std::string Object::TypeName() const {
    if (const TypeInfo* info = Registry::Find(typeid(*this))) return info->name;
    return typeid(*this).name();
}

Object* ObjectTable::Get(ObjectHandle handle) {
    Table& t = TheTable();
    if (handle.slot == 0 || handle.slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[handle.slot];
    return s.generation == handle.generation ? s.object : nullptr;
}

ObjectHandle ObjectTable::Add(Object* object) {
    Table& t = TheTable();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        // The free list never holds more than the slots: room for all of them, so a removal never allocates.
        if (t.free.capacity() < t.slots.capacity()) t.free.reserve(t.slots.capacity());
    }
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void ObjectTable::Remove(ObjectHandle handle) {
    Table& t = TheTable();
    if (handle.slot == 0 || handle.slot >= t.slots.size()) return;
    Slot& s = t.slots[handle.slot];
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    ++s.generation;  // every old handle to this slot now reads as absent
    t.free.push_back(handle.slot);
    --t.live;
}

std::size_t ObjectTable::LiveCount() { return TheTable().live; }

void ThrowMissingReference(const std::type_info& type) {
    const TypeInfo* info = Registry::Find(type);
    std::string name = info ? info->name : type.name();
    throw MissingReferenceError("The object of type '" + name +
                                "' has been destroyed or was never assigned, but it is still being accessed.");
}

}  // namespace engine
