// The window's glTF model loader: what it reads from a good file (mirrored into the engine's space, wound to face
// along the normals, parents before children, animation poses), what it refuses (every bad file with a message,
// never a crash or an out-of-range read), and where a renderer's model name leads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/frontend/model/ModelLoader.h"
#include "platform/engine/Engine.h"

namespace {

namespace fs = std::filesystem;
using app::frontend::ModelData;
using app::frontend::ModelError;
using app::frontend::ParseModel;
using engine::Json;
using engine::Vector3;

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? k[v & 63] : '=';
    }
    return out;
}

template <typename T>
void Append(std::vector<std::uint8_t>& bytes, std::initializer_list<T> values) {
    for (T v : values) {
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        bytes.insert(bytes.end(), b, b + sizeof(T));
    }
}

// A 2x2 RGBA picture: red top-left, the rest half-transparent blue.
const char* k_TinyPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAE0lEQVR42mP4z8AAQg0MEOJ/AwA54AZ8xpjvHAAAAABJRU5ErkJggg==";

// One triangle (glTF's right-handed space, counter-clockwise seen from +z) on a child node that a rotation key
// list turns about y by 0, then 90 degrees at t = 1; a parent node moved up by 2; a red, textured material.
Json GoodModel() {
    std::vector<std::uint8_t> data;
    Append<float>(data, {1, 0, 0, 0, 1, 0, -1, 0, 0});  // positions, offset 0
    Append<float>(data, {0, 0, 1, 0, 0, 1, 0, 0, 1});   // normals, offset 36
    Append<std::uint16_t>(data, {0, 1, 2, 0});          // indices (padded), offset 72
    Append<float>(data, {0, 1});                        // key times, offset 80
    const float s = std::sqrt(0.5f);
    Append<float>(data, {0, 0, 0, 1, 0, s, 0, s});      // rotations, offset 88
    Json doc = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"name", "root"}, {"translation", {0, 2, 0}}, {"children", {1}}}, {{"name", "part"}, {"mesh", 0}}}},
        {"meshes", {{{"name", "tri"}, {"primitives", {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}}, {"indices", 2}, {"material", 0}}}}}}},
        {"materials", {{{"name", "red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}, {"baseColorTexture", {{"index", 0}}}}}}}},
        {"textures", {{{"source", 0}}}},
        {"images", {{{"uri", std::string("data:image/png;base64,") + k_TinyPng}}}},
        {"buffers", {{{"byteLength", data.size()}, {"uri", "data:application/octet-stream;base64," + Base64(data)}}}},
        {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 72}},
                         {{"buffer", 0}, {"byteOffset", 72}, {"byteLength", 6}},
                         {{"buffer", 0}, {"byteOffset", 80}, {"byteLength", 40}}}},
        {"accessors", {{{"bufferView", 0}, {"byteOffset", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
                       {{"bufferView", 0}, {"byteOffset", 36}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
                       {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}},
                       {{"bufferView", 2}, {"byteOffset", 0}, {"componentType", 5126}, {"count", 2}, {"type", "SCALAR"}},
                       {{"bufferView", 2}, {"byteOffset", 8}, {"componentType", 5126}, {"count", 2}, {"type", "VEC4"}}}},
        {"animations", {{{"name", "turn"},
                         {"samplers", {{{"input", 3}, {"output", 4}}}},
                         {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}}}},
    };
    return doc;
}

ModelData Parse(const Json& doc) {
    const std::string text = doc.dump();
    return ParseModel(std::vector<std::uint8_t>(text.begin(), text.end()), fs::temp_directory_path(), "fixture");
}

std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const ModelError& e) {
        return e.what();
    }
    return "(loaded)";
}

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(ModelLoaderTest, ReadsMeshMaterialPictureHierarchyAndAnimationIntoTheEngineSpace) {
    const ModelData m = Parse(GoodModel());
    ASSERT_EQ(m.nodes.size(), 2u);
    EXPECT_EQ(m.nodes[0].name, "root");
    EXPECT_EQ(m.nodes[1].parent, 0);
    EXPECT_EQ(m.nodes[1].mesh, 0);
    ASSERT_EQ(m.meshes.size(), 1u);
    const auto& prim = m.meshes[0].primitives.at(0);
    ASSERT_EQ(prim.vertices.size(), 3u);
    // x is mirrored: glTF's right-handed (1, 0, 0) is the engine's (-1, 0, 0).
    ExpectNear(prim.vertices[0].position, {-1, 0, 0});
    ExpectNear(prim.vertices[0].normal, {0, 0, 1});
    // ... and the triangle is wound back, so its face still points along its normal.
    const Vector3 a = prim.vertices[prim.indices[0]].position, b = prim.vertices[prim.indices[1]].position,
                  c = prim.vertices[prim.indices[2]].position;
    EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), prim.vertices[0].normal), 0);

    ASSERT_EQ(m.materials.size(), 1u);
    EXPECT_FLOAT_EQ(m.materials[0].baseColor.r, 1);
    EXPECT_FLOAT_EQ(m.materials[0].baseColor.g, 0);
    ASSERT_EQ(m.materials[0].image, 0);
    ASSERT_EQ(m.images.size(), 1u);
    EXPECT_EQ(m.images[0].width, 2);
    ASSERT_EQ(m.images[0].rgba.size(), 16u);
    EXPECT_EQ(m.images[0].rgba[0], 255);  // the top-left pixel is red, opaque
    EXPECT_EQ(m.images[0].rgba[3], 255);
    EXPECT_EQ(m.images[0].rgba[4 + 3], 128);

    ASSERT_EQ(m.animations.size(), 1u);
    EXPECT_EQ(m.FindAnimation("turn"), 0);
    EXPECT_EQ(m.FindAnimation("walk"), -1);
    EXPECT_FLOAT_EQ(m.animations[0].duration, 1);
    // The rest pose: the parent's lift carries the child; the mesh's bounds lie 2 up.
    std::vector<engine::Matrix4x4> pose;
    m.Pose(-1, 0, pose);
    ExpectNear(pose[1].MultiplyPoint({1, 0, 0}), {1, 2, 0});
    EXPECT_NEAR(m.bounds.center.y, 2.5f, 1e-4f);
    // Half way the child has turned 45 degrees about glTF's y; seen in the mirror that is -45 degrees about the
    // engine's y, so the engine's +x swings towards +z.
    m.Pose(0, 0.5f, pose);
    const Vector3 expected = engine::Quaternion::Euler(0, -45, 0) * Vector3{1, 0, 0};
    ExpectNear(pose[1].MultiplyPoint({1, 0, 0}), expected + Vector3{0, 2, 0});
    // Past the end the animation loops: 1.5 s poses as 0.5 s.
    std::vector<engine::Matrix4x4> looped;
    m.Pose(0, 1.5f, looped);
    ExpectNear(looped[1].MultiplyPoint({1, 0, 0}), pose[1].MultiplyPoint({1, 0, 0}));
}

TEST(ModelLoaderTest, RefusesBadFilesWithAMessage) {
    // Pictures whose header claims a size past the limit (the checksum is not read before the size is).
    std::vector<std::uint8_t> hugePng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                         0, 0, 0x13, 0x88, 0, 0, 0x13, 0x88, 8, 6, 0, 0, 0, 0, 0, 0, 0};  // 5000 x 5000
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        const char* message;
    } cases[] = {
        {"an accessor index past the list", [](Json& d) { d["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 9; }, "no accessor 9"},
        {"a view past its buffer", [](Json& d) { d["bufferViews"][0]["byteLength"] = 4000; }, "reaches past the end of its buffer"},
        {"an accessor past its view", [](Json& d) { d["accessors"][0]["count"] = 30; }, "reaches past the end of its buffer view"},
        {"a vertex index past the vertices", [](Json& d) { d["accessors"][0]["count"] = 2; d["accessors"][1]["count"] = 2; }, "names vertex 2 of 2"},
        {"normals that do not match the positions", [](Json& d) { d["accessors"][1]["count"] = 2; }, "differ in number"},
        {"positions as integers", [](Json& d) { d["accessors"][0]["componentType"] = 5125; }, "neither floats nor normalised"},
        {"lines instead of triangles", [](Json& d) { d["meshes"][0]["primitives"][0]["mode"] = 1; }, "only triangles"},
        {"a material that does not exist", [](Json& d) { d["meshes"][0]["primitives"][0]["material"] = 3; }, "names no material"},
        {"a node that is its own grandparent", [](Json& d) { d["nodes"][1]["children"] = {0}; }, "another node's child"},
        {"a node that is its own child", [](Json& d) { d["nodes"][1]["children"] = {1}; }, "more than one parent"},
        {"a node with two parents", [](Json& d) { d["nodes"].push_back({{"children", {1}}}); }, "more than one parent"},
        {"a child that does not exist", [](Json& d) { d["nodes"][0]["children"] = {7}; }, "names no node 7"},
        {"a mesh that does not exist", [](Json& d) { d["nodes"][1]["mesh"] = 5; }, "names no mesh 5"},
        {"key times going backwards", [](Json& d) { d["accessors"][3]["byteOffset"] = 4; }, "go backwards"},
        {"key values of the wrong width", [](Json& d) { d["animations"][0]["samplers"][0]["output"] = 0; }, "components, not 4"},
        {"an animated node that does not exist", [](Json& d) { d["animations"][0]["channels"][0]["target"]["node"] = 8; }, "names no node"},
        {"a buffer file outside the model's folder", [](Json& d) { d["buffers"][0]["uri"] = "../../etc/passwd"; }, ""},
        {"a picture that is not a picture", [](Json& d) { d["images"][0]["uri"] = "data:image/png;base64,AAAA"; }, "not a PNG or JPEG"},
        {"a picture in a view past its buffer",
         [](Json& d) {
             d["images"][0] = {{"bufferView", 0}, {"mimeType", "image/png"}};
             d["bufferViews"][0]["byteOffset"] = 100;
         },
         "reaches past the end of its buffer"},
        {"a picture larger than the limit",
         [&hugePng](Json& d) { d["images"][0]["uri"] = "data:image/png;base64," + Base64(hugePng); }, "at most 4096"},
        {"a texture without its picture", [](Json& d) { d["textures"][0]["source"] = 4; }, "names no picture"},
        {"no version", [](Json& d) { d.erase("asset"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json doc = GoodModel();
        c.spoil(doc);
        const std::string error = ErrorOf([&] { Parse(doc); });
        EXPECT_NE(error, "(loaded)");
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.rfind("fixture: ", 0), 0u) << "the message names the model: " << error;
    }

    // Bytes that are no model at all: a half binary header, text that is not JSON, nothing, too much.
    const std::vector<std::vector<std::uint8_t>> junk = {
        {'g', 'l', 'T', 'F', 2, 0, 0, 0, 200, 0, 0, 0}, {'{', '"', 'a'}, {}, std::vector<std::uint8_t>(app::frontend::k_MaxModelFileBytes + 1, ' ')};
    for (const auto& bytes : junk) {
        SCOPED_TRACE(bytes.size());
        EXPECT_NE(ErrorOf([&] { ParseModel(bytes, fs::temp_directory_path(), "junk"); }), "(loaded)");
    }
    EXPECT_NE(ErrorOf([] { app::frontend::LoadModelFile("/nonexistent/model.glb"); }).find("no such file"), std::string::npos);
}

TEST(ModelLoaderTest, LocatesModelNamesInsideTheModelsFoldersOnly) {
    const fs::path first = fs::temp_directory_path() / "brimwald_models_first", second = fs::temp_directory_path() / "brimwald_models_second";
    fs::remove_all(first);
    fs::remove_all(second);
    fs::create_directories(first / "models" / "dragon");
    fs::create_directories(second / "models");
    std::ofstream(first / "models" / "dragon" / "red.glb") << "x";
    std::ofstream(second / "models" / "dragon.gltf") << "x";
    std::ofstream(second / "secret.glb") << "x";
    const std::vector<fs::path> folders{first, second};
    struct Case {
        std::string name;
        fs::path expected;
    } cases[] = {
        {"dragon/red", first / "models" / "dragon" / "red.glb"},
        {"models/dragon/red", first / "models" / "dragon" / "red.glb"},
        {"dragon/red.glb", first / "models" / "dragon" / "red.glb"},
        {"dragon", second / "models" / "dragon.gltf"},  // the text form, in the later folder
        {"dragon/blue", {}},
        {"../secret", {}},
        {"dragon/../../secret", {}},
        {(second / "secret").string(), {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::frontend::LocateModel(folders, c.name), c.expected);
    }
    fs::remove_all(first);
    fs::remove_all(second);
}
