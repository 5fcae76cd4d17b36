#pragma once
// Base of scene components that exist once and are reached from anywhere through a static instance().
//
//   class LevelManagerNew : public Core::Utilities::Singleton<LevelManagerNew> { ... };
//   if (LevelManagerNew::instanceExists()) LevelManagerNew::instance()->Win();
//
// Contract:
// - OnCreate registers this component as the instance of T, unless another live instance is registered: then
//   the component's whole object is scheduled for destruction (end of the frame) and nothing is registered.
//   Until then the duplicate's own hooks still run; a derived class that must not act twice tests
//   `instance() == this` after calling the base hook.
// - OnDestroy clears the registration when this component is the instance.
// - Derived classes that override OnCreate or OnDestroy call the base's hook first.
// - The instance is held as a weak handle: a destroyed object reads as absent even if nobody cleared it.
#include "platform/engine/Engine.h"

namespace Core::Utilities {

template <typename T>
class Singleton : public engine::Component {
public:
    // The registered component, or nullptr when there is none or its object was destroyed.
    static T* instance() { return s_instance.get(); }
    static bool instanceExists() { return static_cast<bool>(s_instance); }

    void OnCreate() override {
        if (instanceExists()) {
            engine::World::Current().Destroy(&gameObject());
            return;
        }
        s_instance = engine::Ref<T>(static_cast<T*>(this));
    }

    void OnDestroy() override {
        if (s_instance.get() == static_cast<T*>(this)) s_instance.Reset();
    }

protected:
    // Writable by this base and the derived classes only.
    inline static engine::Ref<T> s_instance;
};

}  // namespace Core::Utilities
