// Feeds arbitrary bytes to the scene-file loader: it must reject bad input with a LoadError, never crash,
// and leave the running world as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::Log::SetPrinting(false);
        return true;
    }();
    (void)quiet;
    engine::World world;
    world.LoadSceneFromText("before", R"({"objects":[{"id":"keep"}]})");
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        world.LoadSceneFromText("fuzzed", text);
        world.Step(1.0f / 60.0f);
    } catch (const engine::LoadError&) {
        // Rejected: the previous scene must still be the live one.
        if (world.ActiveSceneName() != "before" || !world.FindById("keep")) __builtin_trap();
    }
    return 0;
}
