#pragma once
// The quest system's inventory as the game sees it: which item, if any, the player is using.
#include "platform/engine/Engine.h"

namespace quest {

class Inventory : public engine::Component {
public:
    static constexpr int k_NoItem = -1;

    // Index of the item in use, k_NoItem when none.
    int itemInUse = k_NoItem;

    int ItemInUseIndex() const { return itemInUse; }
    void UseItem(int index) { itemInUse = index; }
    void StopUsingItem() { itemInUse = k_NoItem; }
};

}  // namespace quest
