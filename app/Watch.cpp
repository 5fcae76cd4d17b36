#include "app/Watch.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/engine/SceneLoader.h"

namespace app {

std::string FormatValue(const engine::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_float()) {
        // JSON has no infinity or NaN: such a value prints as null.
        if (!std::isfinite(value.get<double>())) return "null";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4g", value.get<double>());
        return buf;
    }
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + FormatValue(value[i]);
        return out + "]";
    }
    return value.dump();
}

Watch::Watch(std::string expression) : m_expression(std::move(expression)) {
    if (!engine::SplitMemberReference(m_expression, m_reference, m_path) || m_reference.empty() ||
        (m_reference[0] != '#' && m_reference[0] != '@'))
        throw engine::LoadError("cannot watch '" + m_expression +
                                "': expected \"#id/Type.name\", \"#id.name\" or \"@asset.name\"");
    // A list index must be a number a list can have.
    for (std::size_t start = 0; start <= m_path.size();) {
        std::size_t end = std::min(m_path.find('.', start), m_path.size());
        std::string_view part(m_path.data() + start, end - start);
        if (!part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos) {
            std::uint32_t index = 0;
            auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (error != std::errc() || stop != part.data() + part.size())
                throw engine::LoadError("cannot watch '" + m_expression + "': list index " + std::string(part) +
                                        " is out of range");
        }
        start = end + 1;
    }
    // A misspelt member is a bad argument, found before the run rather than printed as an error after it.
    auto slash = m_reference.find('/');
    if (slash == std::string::npos) return;
    const engine::TypeInfo* type = engine::Registry::Find(m_reference.substr(slash + 1));
    std::string member = m_path.substr(0, m_path.find('.'));
    if (type && member != "enabled" && !type->FindField(member) && !type->FindProperty(member))
        throw engine::LoadError("cannot watch '" + m_expression + "': " + type->name + " has no setting or property '" +
                                member + "'");
}

std::string Watch::Read(engine::World& world) const {
    try {
        engine::Object* target = nullptr;
        if (m_reference[0] == '@') {
            // Loading an asset has no effect on the game (each is loaded once and shared): watch it even before a
            // scene refers to it.
            target = world.assets().Load(m_reference.substr(1));
        } else {
            engine::WorldReadContext ctx(world);
            target = ctx.ResolveObject(m_reference);
        }
        if (!target) return "<absent>";
        return FormatValue(engine::Reflect::Get(*target, m_path));
    } catch (const engine::DanglingReferenceError&) {
        // A missing object is a normal state between scenes; a missing member is a mistake worth showing.
        return "<absent>";
    } catch (const engine::EngineError& e) {
        return std::string("<error: ") + e.what() + ">";
    }
}

void Watch::Check(engine::World& world, std::ostream& out) {
    std::string value = Read(world);
    if (m_seen && value == m_last) return;
    m_seen = true;
    m_last = value;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "t=%.3f f=%llu", world.time().unscaledTime,
                  static_cast<unsigned long long>(world.time().frameCount));
    out << prefix << " WATCH " << m_expression << " = " << value << "\n";
    out.flush();
}

}  // namespace app
