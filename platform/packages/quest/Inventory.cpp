/*
 * Registers the item index as a scene setting and its two changes as methods callable by name.
 */
#include "platform/packages/quest/Inventory.h"

namespace quest {

BW_COMPONENT(Inventory, "quest.Inventory") {
    t.Setting("itemInUse", &Inventory::itemInUse);
    t.Method("UseItem", &Inventory::UseItem);
    t.Method("StopUsingItem", &Inventory::StopUsingItem);
}

}  // namespace quest
