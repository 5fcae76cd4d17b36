// Registration of the engine core's own types, so scene files can bind to them.
#include "platform/engine/GameObject.h"

namespace engine {

BW_RECORD(GameObject, "GameObject") { t.Method("SetActive", &GameObject::SetActive); }

}  // namespace engine
