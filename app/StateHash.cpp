/*
 * Reduces the state of a world to one 64-bit number for comparing runs. StateHash walks the
 * persistent scene and then the active one, feeding text for each object and component to Mix; the
 * order of these calls is part of the result.
 */
#include "app/StateHash.h"

#include <cstdio>
#include <string>

#include "platform/engine/Engine.h"

namespace app {
namespace {

// Names objects by their place in the hierarchy, so the hash does not depend on handle slots.
std::string PathOf(const engine::GameObject& go) {
    // Built from the object up to its root, each parent put in front: "Root#0/Arm#1/Hand#0". The
    // sibling index tells apart siblings that share a name.
    std::string path = go.name() + "#" + std::to_string(go.transform().GetSiblingIndex());
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "#" + std::to_string(t->GetSiblingIndex()) + "/" + path;
    return path;
}

class StableWriteContext : public engine::WriteContext {
public:
    // Settings that refer to other objects are written through this, so a reference hashes as a
    // path, with the type added for a component.
    engine::Json WriteObject(const engine::Object* object) override {
        if (!object) return nullptr;
        if (auto* go = dynamic_cast<const engine::GameObject*>(object)) return PathOf(*go);
        if (auto* c = dynamic_cast<const engine::Component*>(object))
            return PathOf(c->gameObject()) + ":" + c->TypeName();
        return object->name();
    }
};

void Mix(std::uint64_t& h, const std::string& text) {
    // Unsigned, so that bytes from 0x80 up are not sign-extended into the high bits of h.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;  // FNV-1a
    }
}

std::string Rounded(engine::Vector3 v) {
    // Rounded so that the last bits of float arithmetic cannot hide behind identical behaviour.
    char buf[96];
    // With four decimals 1.00004 becomes "1.0000", while 1.00006 becomes "1.0001".
    std::snprintf(buf, sizeof buf, "%.4f,%.4f,%.4f", v.x, v.y, v.z);
    return buf;
}

}  // namespace

std::uint64_t StateHash(engine::World& world) {
    std::uint64_t h = 1469598103934665603ull;
    StableWriteContext ctx;
    Mix(h, world.ActiveSceneName());
    for (engine::Scene* scene : {&world.persistentScene(), &world.activeScene()}) {
        for (const auto& go : scene->objects()) {
            Mix(h, PathOf(*go));
            Mix(h, go->activeSelf() ? "1" : "0");
            Mix(h, Rounded(go->transform().position()));
            Mix(h, Rounded(go->transform().eulerAngles()));
            for (const auto& c : go->components()) {
                Mix(h, c->TypeName());
                Mix(h, c->enabled() ? "1" : "0");
                Mix(h, engine::Reflect::Settings(*c, ctx).dump());
            }
        }
    }
    return h;
}

void PrintStateHash(engine::World& world, std::ostream& out) {
    // Sixteen hex digits and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(StateHash(world)));
    out << "state hash = " << text << "\n";
}

}  // namespace app
