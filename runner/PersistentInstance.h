#pragma once
// Base of the runner's application-wide managers: the first component of T becomes Instance() and its object
// survives scene loads; a later copy destroys its own object at once, so the first keeps its state.
//
// A derived OnCreate starts with `if (!RegisterOrRemove()) return;`: after a false result the component no
// longer exists and must not touch any member. OnDestroy (call the base's when overriding) clears Instance().
#include "platform/engine/Engine.h"

namespace Skylane {

template <typename T>
class PersistentInstance : public engine::Component {
public:
    // The surviving instance, or nullptr when there is none.
    static T* Instance() { return s_Instance.get(); }
    static bool InstanceExists() { return static_cast<bool>(s_Instance); }

    void OnDestroy() override {
        if (s_Instance.get() == static_cast<T*>(this)) s_Instance.Reset();
    }

protected:
    bool RegisterOrRemove() {
        if (s_Instance && s_Instance.get() != static_cast<T*>(this)) {
            engine::World::Current().DestroyImmediate(&gameObject());
            return false;
        }
        s_Instance = engine::Ref<T>(static_cast<T*>(this));
        engine::World::Current().DontDestroyOnLoad(gameObject());
        return true;
    }

private:
    inline static engine::Ref<T> s_Instance;
};

}  // namespace Skylane
