#pragma once
// The shared body of the asset fuzz targets: bytes -> an asset file of one kind, loaded through the engine's
// asset store as the game loads it. Whatever the bytes, the load gives the asset or throws one LoadError, never
// a crash; a rejected asset is not kept. Inputs whose "type" names another kind are skipped, so each target
// stays on its own kind (its seed corpus is the shipped file of that kind).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzTempFolder.h"
#include "platform/engine/Engine.h"

namespace fuzzsupport {

template <typename T>
void FuzzAsset(const char* typeName, const std::uint8_t* data, std::size_t size, void (*check)(const T&)) {
    static bool quiet = [] {
        engine::Log::SetPrinting(false);
        return true;
    }();
    (void)quiet;
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_object() && doc.contains("type") && doc["type"] != typeName) return;

    const std::filesystem::path content = ScratchFolder() / "content";
    std::filesystem::create_directories(content / "assets" / "fuzz");
    {
        std::ofstream out(content / "assets" / "fuzz" / "asset.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::WorldOptions options;
    options.contentFolders = {content};  // references to shipped assets still resolve through data/
    engine::World world(options);
    try {
        const T* asset = world.assets().Load<T>("fuzz/asset");
        check(*asset);
    } catch (const engine::LoadError&) {
        if (world.assets().Find("fuzz/asset") != nullptr) std::abort();  // a rejected asset was kept
    }
}

}  // namespace fuzzsupport
