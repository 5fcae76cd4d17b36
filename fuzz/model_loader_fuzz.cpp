// libFuzzer target: bytes -> the window's glTF model loader (binary or text glTF, told by the bytes). Whatever the
// bytes, the loader gives a model or throws one ModelError, never a crash or an out-of-range read; a model it
// gives is whole: every node's parent comes before it, every index names a vertex, every key list is in order.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/frontend/model/ModelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Buffers and pictures a text model names must lie in this (empty) folder.
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "brimwald-model-fuzz";
    static const bool made = std::filesystem::create_directories(folder) || true;
    (void)made;
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        const app::frontend::ModelData m = app::frontend::ParseModel(bytes, folder, "fuzz");
        for (std::size_t i = 0; i < m.nodes.size(); ++i) {
            const auto& n = m.nodes[i];
            if (n.parent >= static_cast<int>(i) || n.mesh >= static_cast<int>(m.meshes.size())) std::abort();
        }
        for (const auto& mesh : m.meshes)
            for (const auto& p : mesh.primitives)
                for (std::uint32_t index : p.indices)
                    if (index >= p.vertices.size()) std::abort();
        for (const auto& a : m.animations)
            for (const auto& c : a.channels)
                for (std::size_t k = 1; k < c.times.size(); ++k)
                    if (c.times[k] < c.times[k - 1] || c.node < 0 || c.node >= static_cast<int>(m.nodes.size())) std::abort();
        std::vector<engine::Matrix4x4> pose;
        m.Pose(m.animations.empty() ? -1 : 0, 0.5f, pose);
    } catch (const app::frontend::ModelError&) {
    }
    return 0;
}
