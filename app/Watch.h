#pragma once
// --watch and --print: values of settings and read-only properties named "REF.name", checked each frame.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace app {

class Watch {
public:
    // Throws engine::LoadError for a reference that names no registered member.
    explicit Watch(std::string expression);

    const std::string& expression() const { return m_expression; }
    // The current value as printed ("<absent>" when the object does not exist).
    std::string Read(engine::World& world) const;
    // Prints "t=<s> f=<n> WATCH <expr> = <value>" when the value changed since the last check.
    void Check(engine::World& world, std::ostream& out);

private:
    std::string m_expression;
    std::string m_reference;
    std::string m_path;
    bool m_seen = false;
    std::string m_last;
};

// Formats a value for printing: strings (and enumeration names) bare, other values as compact JSON.
std::string FormatValue(const engine::Json& value);

}  // namespace app
