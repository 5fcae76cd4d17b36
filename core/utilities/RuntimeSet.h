#pragma once
// Base of data assets listing the currently enabled members of a kind (a story level's stars, its energy
// checkpoints). One asset is shared by every component that refers to it, so its membership is too.
#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"

namespace Core::Utilities {

template <typename T>
class RuntimeSet : public engine::DataAsset {
public:
    // The current members in the order they joined, each at most once.
    std::vector<engine::Ref<T>> Items;

    // Appends thing unless it is already a member; silent otherwise.
    void Add(T* thing) {
        if (!thing || Contains(thing)) return;
        Items.emplace_back(thing);
    }
    // Removes thing if it is a member; silent otherwise.
    void Remove(T* thing) {
        if (!thing) return;
        std::erase_if(Items, [thing](const engine::Ref<T>& r) { return r.get() == thing; });
    }
    bool Contains(const T* thing) const {
        return std::any_of(Items.begin(), Items.end(), [thing](const engine::Ref<T>& r) { return r.get() == thing; });
    }
    int Count() const { return static_cast<int>(Items.size()); }
};

}  // namespace Core::Utilities
