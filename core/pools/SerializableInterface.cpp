/*
 * Registers the object reference as a setting of the non-generic base, for other records to
 * inherit.
 */
#include "core/pools/SerializableInterface.h"

namespace Core::Utilities {

using SerializableInterfaceBase = SerializableInterface<>;

BW_RECORD(SerializableInterfaceBase, "SerializableInterface") {
    t.Setting("engineObjectReference", &SerializableInterfaceBase::engineObjectReference);
}

}  // namespace Core::Utilities
