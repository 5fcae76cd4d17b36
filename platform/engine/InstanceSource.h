#pragma once
// Where World::Spawn takes copies of templates and World::Despawn leaves them: the game's object pools (a scene's
// pool manager registers itself as the world's source). Without a source, Spawn instantiates and Despawn destroys.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace engine {

class GameObject;

class InstanceSource {
public:
    virtual ~InstanceSource() = default;
    // A switched-on copy of `original`, placed at `position` and `rotation` before it is switched on; nullptr
    // when this source keeps no copies of that template.
    virtual GameObject* Take(const GameObject& original, Vector3 position, Quaternion rotation) = 0;
    // Takes back (and switches off) an object it handed out; false for any other object.
    virtual bool Give(GameObject& object) = 0;
};

}  // namespace engine
