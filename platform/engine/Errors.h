#pragma once
// Exceptions the engine raises for misuse; hooks that throw them are caught and logged by the frame loop.
#include <stdexcept>
#include <string>

namespace engine {

// Misuse by code: a call in the wrong state, a bad argument. Carries the fixed message as what().
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Use of a handle whose object has been destroyed (or was never set).
class MissingReferenceError : public EngineError {
public:
    using EngineError::EngineError;
};

// A scene, template or asset file that cannot be loaded; the message names file, object, component, setting.
class LoadError : public EngineError {
public:
    using EngineError::EngineError;
};

}  // namespace engine
