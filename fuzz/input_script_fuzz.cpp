// Feeds arbitrary bytes to the input-script reader: a bad script is one LoadError, never a crash; a script
// that is accepted runs against a small world without crashing either.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/InputScript.h"
#include "platform/engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::Log::SetPrinting(false);
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto script = app::InputScript::Parse("fuzz.jsonl", text);
        engine::World world;
        world.LoadSceneFromText("fuzz", R"({"objects":[{"id":"a"},{"id":"b","parent":"a"}]})");
        for (int frame = 0; frame < 5; ++frame) {
            script.RunDue(world);
            world.Step(script.TakeStep().value_or(0.5f));  // a replay steps by its own dt lines
        }
    } catch (const engine::LoadError&) {
    }
    return 0;
}
