#pragma once
// The two kinds of misuse error of the core utilities: a bad argument (naming the parameter) and a call that
// cannot be performed in the current state. Both carry their fixed message as what().
#include <string>

#include "platform/engine/Errors.h"

namespace Core::Utilities {

class ArgumentError : public engine::EngineError {
public:
    ArgumentError(std::string parameter, const std::string& message)
        : engine::EngineError(message), m_Parameter(std::move(parameter)) {}
    const std::string& parameter() const { return m_Parameter; }

private:
    std::string m_Parameter;
};

class InvalidOperationError : public engine::EngineError {
public:
    using engine::EngineError::EngineError;
};

}  // namespace Core::Utilities
