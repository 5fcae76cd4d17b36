#pragma once
// A Singleton whose object survives scene loads; a copy met in a later scene removes itself, so the first
// copy keeps its state.
//
// OnCreate runs the Singleton hook, then marks the object to survive scene loads. A duplicate is marked too
// and still destroyed at the end of the frame.
#include "core/utilities/Singleton.h"

namespace Core::Utilities {

template <typename T>
class PersistentSingleton : public Singleton<T> {
public:
    void OnCreate() override {
        Singleton<T>::OnCreate();
        engine::World::Current().DontDestroyOnLoad(this->gameObject());
    }
};

}  // namespace Core::Utilities
