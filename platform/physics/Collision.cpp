/*
 * Checks an index against contactCount, not the array's fixed capacity, before handing out a
 * contact.
 */
#include "platform/physics/Collision.h"

#include "platform/engine/Errors.h"

namespace engine {

const ContactPoint& Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount) throw EngineError("contact index out of range");
    return contacts[index];
}

}  // namespace engine
