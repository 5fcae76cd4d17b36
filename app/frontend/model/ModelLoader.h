#pragma once
// Reads glTF 2.0 model files (.glb, or .gltf with its buffers and pictures beside it) into ModelData through
// tinygltf, without GL: a model file is outside input, so every index, count, range and number is checked and a
// bad file is refused with one ModelError naming the file and the fault, never a crash or a half-read model.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frontend/model/ModelData.h"

namespace app::frontend {

class ModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits on what a model may hold: a file, a buffer or picture it names, and a picture's side.
inline constexpr std::uintmax_t k_MaxModelFileBytes = 32u << 20;
inline constexpr int k_MaxModelPictureSide = 4096;

// Reads and checks one model file (binary or text glTF, told by its contents).
ModelData LoadModelFile(const std::filesystem::path& file);

// The same from bytes already read; `folder` is where a text file's buffers and pictures lie (they may not name
// files outside it) and `label` names the model in messages.
ModelData ParseModel(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& folder,
                     const std::string& label);

// The file of a MeshRenderer's `model` name: models/NAME.glb, else models/NAME.gltf, in the first data folder that
// has one (a name may start with "models/" and may give its extension). Empty when there is none, or when the name
// would reach outside the models folders (an absolute path, "..").
std::filesystem::path LocateModel(const std::vector<std::filesystem::path>& dataFolders, const std::string& name);

}  // namespace app::frontend
