#pragma once
// Base of the runner's scene services reached through a static Instance(): the first component of T that is
// created while no living one holds the instance takes it. A destroyed holder reads as absent (nothing clears
// it), so the next one created takes over; a later copy while the holder lives simply stays unlisted.
#include "platform/engine/Engine.h"

namespace Skylane {

template <typename T>
class FirstInstance : public engine::Component {
public:
    static T* Instance() { return s_Instance.get(); }

protected:
    // Call from OnCreate. True when this component is (now) the instance.
    bool TakeInstance() {
        if (!s_Instance) s_Instance = engine::Ref<T>(static_cast<T*>(this));
        return s_Instance.get() == static_cast<T*>(this);
    }

private:
    inline static engine::Ref<T> s_Instance;
};

}  // namespace Skylane
