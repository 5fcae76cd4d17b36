/*
 * Decodes a glTF file, text or binary, into a ModelData, and finds such a file by name in the data
 * folders. ParseModel hands the bytes to tinygltf, whose file reads and picture decoding come back
 * through the callbacks here, and then converts the result in a fixed order: materials, meshes,
 * nodes, animations, bounds. The order matters because a step checks its indices against what
 * earlier steps stored. Vertex, index and key data is read through Reader, which checks ranges
 * first, and x is mirrored on the way into the engine's space. A model that cannot be converted
 * ends in a ModelError that starts with its label.
 */
#include "app/frontend/model/ModelLoader.h"

// tinygltf's parser lives in Debian's shared library: only its declarations are read here, and pictures are
// decoded by our own callback below (through stb_image, which that library already uses).
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <stb/stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/engine/Log.h"

namespace app::frontend {
namespace {

namespace fs = std::filesystem;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

// More vertices, indices or keys than any of our models needs by far, and few enough that a file cannot make the
// loader reserve gigabytes through a count.
constexpr std::size_t k_MaxElements = 1u << 22;

[[noreturn]] void Fail(const std::string& label, const std::string& what) { throw ModelError(label + ": " + what); }

// Compares the resolved paths part by part, after links and ".." are worked out. A plain text
// prefix test would take "models/ab/x" to lie in "models/a"; here the parts "ab" and "a" differ. A
// path that cannot be resolved counts as outside.
bool InsideFolder(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(file, ec);
    if (ec) return false;
    auto b = base.begin(), t = target.begin();
    for (; b != base.end(); ++b, ++t)
        if (t == target.end() || *b != *t) return false;
    // The folder itself does not count as a file inside it.
    return t != target.end();
}

// Failure is reported through `error`, which is left untouched on success, so callers pass in an
// empty string and test that rather than the bytes: an empty file gives no bytes and no error.
std::vector<std::uint8_t> ReadBoundedFile(const fs::path& file, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "no such file";
        return {};
    }
    // The size is compared with the limit before the vector is allocated, so an oversized file
    // costs no memory.
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > k_MaxModelFileBytes) {
        error = ec ? "cannot read its size" : engine::Str("larger than ", k_MaxModelFileBytes, " bytes");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = "cannot read it";
        return {};
    }
    return bytes;
}

// tinygltf reaches the file system only through these: buffers and pictures of a text file must lie inside its
// folder (no absolute paths, no climbing out with "..") and stay under the size limit.
struct FileAccess {
    fs::path folder;
};

// A file outside the folder is reported as missing, whether or not it exists.
bool FileExistsInFolder(const std::string& path, void* user) {
    const auto* access = static_cast<const FileAccess*>(user);
    std::error_code ec;
    return InsideFolder(access->folder, path) && fs::is_regular_file(path, ec);
}

// Paths are used as written, without expanding a home directory or variables.
std::string ExpandNothing(const std::string& path, void*) { return path; }

// Checks the folder again by itself, so it does not depend on FileExistsInFolder having been asked
// first. Messages are appended to `err`, which may already hold others, and end in a newline that
// ParseModel strips from the end.
bool ReadFileInFolder(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    const auto* access = static_cast<const FileAccess*>(user);
    if (!InsideFolder(access->folder, path)) {
        if (err) *err += "'" + path + "' lies outside the model's folder\n";
        return false;
    }
    std::string error;
    *out = ReadBoundedFile(path, error);
    if (!error.empty()) {
        if (err) *err += "'" + path + "': " + error + "\n";
        return false;
    }
    return true;
}

bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written\n";
    return false;
}

// Pictures become 8-bit RGBA, and only up to the side limit: a small file cannot ask for a huge picture.
// `user` is the model being read: tinygltf hands over a picture stored in a buffer view without checking that the
// view lies inside its buffer, so that is checked here before a byte is read.
bool DecodePicture(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                   const unsigned char* bytes, int size, void* user) {
    if (image->bufferView >= 0) {
        const auto* model = static_cast<const tinygltf::Model*>(user);
        const tinygltf::BufferView& view = model->bufferViews[static_cast<std::size_t>(image->bufferView)];
        const std::size_t bufferSize = model->buffers[static_cast<std::size_t>(view.buffer)].data.size();
        // The offset is tested first so that the subtraction cannot wrap. In a buffer of 100
        // bytes, a view at 90 with length 20 fails because 20 is more than the 10 left. The last
        // test is there because the length reaches this callback as the int `size`.
        if (view.byteOffset > bufferSize || view.byteLength > bufferSize - view.byteOffset ||
            view.byteLength > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            if (err) *err += engine::Str("picture ", index, ": its buffer view reaches past the end of its buffer\n");
            return false;
        }
    }
    int w = 0, h = 0, channels = 0;
    // Reads just the picture's header, so the side limit below is applied before memory for the
    // pixels is reserved.
    if (size <= 0 || !stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
        if (err) *err += engine::Str("picture ", index, " is not a PNG or JPEG picture\n");
        return false;
    }
    if (w <= 0 || h <= 0 || w > k_MaxModelPictureSide || h > k_MaxModelPictureSide) {
        if (err) *err += engine::Str("picture ", index, " is ", w, "x", h, " (at most ", k_MaxModelPictureSide,
                                     " on a side)\n");
        return false;
    }
    // The final 4 asks stb_image for RGBA whatever the file holds; `channels` still reports the
    // file's own count, so it must not be used to size the copy below.
    unsigned char* pixels = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
    if (!pixels) {
        if (err) *err += engine::Str("picture ", index, " does not decode: ", stbi_failure_reason(), "\n");
        return false;
    }
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    // The pixels are copied because stb_image owns its buffer, which has to go back through
    // stbi_image_free.
    image->image.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

// Used for positions, normals and translations. Scales do not need it: mirroring before and after
// a scale by (a, b, c) gives the same (a, b, c).
Vector3 MirrorX(Vector3 v) { return {-v.x, v.y, v.z}; }
// A rotation seen in the mirror x -> -x: the axis mirrors (x stays, y and z flip) and the turn reverses.
Quaternion MirrorX(Quaternion q) { return {q.x, -q.y, -q.z, q.w}; }

// Reads the checked accessors of one glTF file.
class Reader {
public:
    // Keeps a reference to the model, which must outlive the reader; the label is the reader's own
    // copy.
    Reader(const tinygltf::Model& model, std::string label) : m_model(model), m_label(std::move(label)) {}

    [[noreturn]] void Fail(const std::string& what) const { app::frontend::Fail(m_label, what); }

    // Every element of accessor `index` as `want` floats (floats, or normalised integers where `allowNormalised`),
    // all finite. Accepts an accessor of `want` or `altWant` components (colours come as RGB or RGBA); returns the
    // component count found.
    int Floats(int index, int want, int altWant, bool allowNormalised, std::vector<float>& out,
               const std::string& what) const {
        const tinygltf::Accessor& a = Accessor(index, what);
        const int n = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        if (n != want && n != altWant) Fail(engine::Str(what, ": accessor ", index, " has ", n, " components, not ", want));
        const bool isFloat = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
        // Signed normalised integers are not accepted, so the conversion below has just the two
        // unsigned cases to handle.
        const bool isNorm = allowNormalised && a.normalized &&
                            (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                             a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
        if (!isFloat && !isNorm) Fail(engine::Str(what, ": accessor ", index, " holds neither floats nor normalised integers"));
        const std::uint8_t* base = nullptr;
        std::size_t stride = 0;
        Locate(a, index, n, what, base, stride);
        // Locate has shown by now that the elements lie inside the buffer, so the loop reads
        // without further tests. The output is packed: gaps left by the stride are dropped, and
        // element i starts at i * n.
        out.resize(a.count * static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < a.count; ++i) {
            const std::uint8_t* e = base + i * stride;
            for (int k = 0; k < n; ++k) {
                float v;
                if (isFloat) {
                    // Copied byte by byte because an offset taken from a file need not be aligned
                    // for a float.
                    std::memcpy(&v, e + 4 * k, 4);
                    if (!std::isfinite(v)) Fail(engine::Str(what, ": accessor ", index, " holds a value that is not a finite number"));
                } else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                    // The full integer range maps to 0 to 1: byte 51 becomes 0.2 and 255 becomes
                    // 1.
                    v = static_cast<float>(e[k]) / 255.0f;
                } else {
                    std::uint16_t s;
                    std::memcpy(&s, e + 2 * k, 2);
                    v = static_cast<float>(s) / 65535.0f;
                }
                out[i * static_cast<std::size_t>(n) + static_cast<std::size_t>(k)] = v;
            }
        }
        return n;
    }

    // Triangle indices, each below `vertexCount`.
    void Indices(int index, std::size_t vertexCount, std::vector<std::uint32_t>& out) const {
        const std::string what = "indices";
        const tinygltf::Accessor& a = Accessor(index, what);
        if (a.type != TINYGLTF_TYPE_SCALAR) Fail(engine::Str("indices: accessor ", index, " is not a list of numbers"));
        int size = 0;
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: size = 1; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: size = 2; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: size = 4; break;
            // Fail does not return, so `size` is 1, 2 or 4 from here on.
            default: Fail(engine::Str("indices: accessor ", index, " is not of unsigned integers"));
        }
        const std::uint8_t* base = nullptr;
        std::size_t stride = 0;
        // The size has to be passed in: Locate's own fallback does not know 4-byte integers and
        // would take them for single bytes, making the range check too small.
        Locate(a, index, 1, what, base, stride, size);
        out.resize(a.count);
        for (std::size_t i = 0; i < a.count; ++i) {
            const std::uint8_t* e = base + i * stride;
            std::uint32_t v = 0;
            if (size == 1) v = e[0];
            else if (size == 2) {
                std::uint16_t s;
                std::memcpy(&s, e, 2);
                v = s;
            } else {
                std::memcpy(&v, e, 4);
            }
            // ReadMeshes uses these indices on its vertex list without testing them again, so one
            // that is out of range has to stop here.
            if (v >= vertexCount) Fail(engine::Str("indices: accessor ", index, " names vertex ", v, " of ", vertexCount));
            out[i] = v;
        }
    }

    // Reads no element data, so a caller can compare an attribute's length with the vertex count
    // before decoding it.
    std::size_t Count(int index, const std::string& what) const { return Accessor(index, what).count; }

private:
    // Both readers and Count fetch their accessor here. The count is at least 1 afterwards, which
    // `a.count - 1` in Locate and the front() and back() of the key times rely on.
    const tinygltf::Accessor& Accessor(int index, const std::string& what) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_model.accessors.size())
            Fail(engine::Str(what, ": no accessor ", index));
        const tinygltf::Accessor& a = m_model.accessors[static_cast<std::size_t>(index)];
        if (a.sparse.isSparse) Fail(engine::Str(what, ": accessor ", index, " is sparse (not supported)"));
        if (a.count == 0 || a.count > k_MaxElements)
            Fail(engine::Str(what, ": accessor ", index, " has ", a.count, " elements (1 to ", k_MaxElements, ")"));
        return a;
    }

    // Where element 0 of the accessor starts and how far apart elements are, once the whole range is known to lie
    // inside its buffer view and the view inside its buffer.
    void Locate(const tinygltf::Accessor& a, int index, int components, const std::string& what,
                const std::uint8_t*& base, std::size_t& stride, int componentBytes = 0) const {
        // Fallback for Floats, which has already narrowed the type to float, unsigned short or
        // unsigned byte.
        if (componentBytes == 0)
            componentBytes = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT          ? 4
                             : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                                                                                         : 1;
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m_model.bufferViews.size())
            Fail(engine::Str(what, ": accessor ", index, " has no buffer view"));
        const tinygltf::BufferView& view = m_model.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= m_model.buffers.size())
            Fail(engine::Str(what, ": buffer view ", a.bufferView, " names no buffer"));
        const std::vector<unsigned char>& data = m_model.buffers[static_cast<std::size_t>(view.buffer)].data;
        const std::uint64_t element = static_cast<std::uint64_t>(components) * static_cast<std::uint64_t>(componentBytes);
        // A stride of 0 in the file means that elements are packed one after another.
        stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(element);
        // A stride shorter than an element would make neighbours overlap; 252 is the largest
        // stride glTF allows.
        if (view.byteStride && (view.byteStride < element || view.byteStride > 252))
            Fail(engine::Str(what, ": buffer view ", a.bufferView, " has a stride of ", view.byteStride));
        const std::uint64_t viewEnd = static_cast<std::uint64_t>(view.byteOffset) + view.byteLength;
        // The offset is also tested alone, so a sum that wrapped round could not pass as a small
        // view end.
        if (view.byteOffset > data.size() || viewEnd > data.size())
            Fail(engine::Str(what, ": buffer view ", a.bufferView, " reaches past the end of its buffer"));
        // The last element needs its own bytes, not a whole stride. Ten positions of 12 bytes at
        // offset 20 with stride 32 end at 20 + 9 * 32 + 12 = 320, which just fits a view of 320
        // bytes; counting ten full strides would refuse it. The limits on count and stride keep
        // this product far from overflowing 64 bits.
        const std::uint64_t last = static_cast<std::uint64_t>(a.byteOffset) +
                                   static_cast<std::uint64_t>(a.count - 1) * stride + element;
        if (a.byteOffset > view.byteLength || last > view.byteLength)
            Fail(engine::Str(what, ": accessor ", index, " reaches past the end of its buffer view"));
        base = data.data() + view.byteOffset + a.byteOffset;
    }

    const tinygltf::Model& m_model;
    std::string m_label;
};

// Pictures and materials keep their glTF order, so a texture's source and a primitive's material
// number can be stored as they are, without a mapping.
void ReadMaterials(const tinygltf::Model& gl, ModelData& out, const std::string& label) {
    for (const tinygltf::Image& image : gl.images) {
        // ModelImage promises width * height * 4 bytes, so a picture that was not decoded, or not
        // to four channels, stops the load here. A 2x2 picture must hold exactly 16 bytes.
        const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
        if (image.width <= 0 || image.height <= 0 || image.component != 4 || image.image.size() != expected)
            Fail(label, "picture '" + image.name + "' holds no decoded pixels");
        out.images.push_back({image.width, image.height, image.image});
    }
    for (const tinygltf::Material& m : gl.materials) {
        ModelMaterial mat;
        mat.name = m.name;
        const auto& f = m.pbrMetallicRoughness.baseColorFactor;
        // A factor list of another length leaves the material's default colour in place; the same
        // goes for the emission below.
        if (f.size() == 4) mat.baseColor = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]), static_cast<float>(f[3])};
        if (m.emissiveFactor.size() == 3)
            mat.emissive = {static_cast<float>(m.emissiveFactor[0]), static_cast<float>(m.emissiveFactor[1]),
                            static_cast<float>(m.emissiveFactor[2])};
        // Tested after narrowing to float, so that a value such as 1e300, finite as a double but
        // too large for a float, is caught as well.
        for (float v : {mat.baseColor.r, mat.baseColor.g, mat.baseColor.b, mat.baseColor.a, mat.emissive.x, mat.emissive.y, mat.emissive.z})
            if (!std::isfinite(v)) Fail(label, "material '" + m.name + "' has a colour that is not a finite number");
        // Materials with alpha mode MASK count as opaque here, as OPAQUE ones do.
        mat.blend = m.alphaMode == "BLEND";
        const int texture = m.pbrMetallicRoughness.baseColorTexture.index;
        if (texture >= 0) {
            if (static_cast<std::size_t>(texture) >= gl.textures.size()) Fail(label, "material '" + m.name + "' names no texture");
            const tinygltf::Texture& t = gl.textures[static_cast<std::size_t>(texture)];
            if (t.source < 0 || static_cast<std::size_t>(t.source) >= out.images.size())
                Fail(label, engine::Str("texture ", texture, " names no picture"));
            mat.image = t.source;
            // A texture without a sampler keeps `repeat` true, which is also glTF's default
            // wrapping.
            if (t.sampler >= 0) {
                if (static_cast<std::size_t>(t.sampler) >= gl.samplers.size()) Fail(label, engine::Str("texture ", texture, " names no sampler"));
                // The horizontal wrap mode decides for both directions, and mirrored repeat is
                // treated as plain repeat.
                mat.repeat = gl.samplers[static_cast<std::size_t>(t.sampler)].wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
            }
        }
        out.materials.push_back(std::move(mat));
    }
}

void ReadMeshes(const tinygltf::Model& gl, const Reader& reader, ModelData& out, const std::string& label) {
    // Shared by the primitives to save allocations; Floats resizes them to fit on each read, so
    // nothing is left over from the primitive before.
    std::vector<float> positions, normals, uvs, colours;
    for (const tinygltf::Mesh& mesh : gl.meshes) {
        ModelMesh m;
        m.name = mesh.name;
        for (const tinygltf::Primitive& p : mesh.primitives) {
            const std::string where = "mesh '" + mesh.name + "'";
            // tinygltf uses -1 for a mode that is not set, and glTF's default mode is triangles.
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) Fail(label, where + ": only triangles are drawn");
            auto attribute = [&](const char* name) {
                auto it = p.attributes.find(name);
                return it == p.attributes.end() ? -1 : it->second;
            };
            const int pos = attribute("POSITION");
            if (pos < 0) Fail(label, where + " has a primitive without positions");
            reader.Floats(pos, 3, 3, false, positions, where + " positions");
            // The positions set the vertex count; the other attributes must match it, since one
            // index picks the same element from each of them.
            const std::size_t count = positions.size() / 3;
            ModelPrimitive prim;
            prim.vertices.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                prim.vertices[i].position = MirrorX({positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]});
            const int nor = attribute("NORMAL");
            if (nor >= 0) {
                if (reader.Count(nor, where + " normals") != count) Fail(label, where + ": normals and positions differ in number");
                reader.Floats(nor, 3, 3, false, normals, where + " normals");
                // Mirroring does not change a vector's length, so normalising first is enough.
                for (std::size_t i = 0; i < count; ++i)
                    prim.vertices[i].normal = MirrorX(Vector3{normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]}.normalized());
            }
            if (const int uv = attribute("TEXCOORD_0"); uv >= 0) {
                if (reader.Count(uv, where + " texture coordinates") != count) Fail(label, where + ": texture coordinates and positions differ in number");
                reader.Floats(uv, 2, 2, true, uvs, where + " texture coordinates");
                for (std::size_t i = 0; i < count; ++i) prim.vertices[i].u = uvs[2 * i], prim.vertices[i].v = uvs[2 * i + 1];
            }
            if (const int col = attribute("COLOR_0"); col >= 0) {
                if (reader.Count(col, where + " colours") != count) Fail(label, where + ": colours and positions differ in number");
                // RGBA is preferred and RGB accepted; `n` tells which was found and so how far
                // apart the colours lie. RGB colours get alpha 1.
                const int n = reader.Floats(col, 4, 3, true, colours, where + " colours");
                for (std::size_t i = 0; i < count; ++i) {
                    const float* c = &colours[i * static_cast<std::size_t>(n)];
                    ModelVertex& v = prim.vertices[i];
                    v.r = c[0], v.g = c[1], v.b = c[2], v.a = n == 4 ? c[3] : 1.0f;
                }
            }
            if (p.indices >= 0) {
                reader.Indices(p.indices, count, prim.indices);
            } else {
                // Without an index list the vertices are taken in order, three to a triangle.
                prim.indices.resize(count);
                for (std::size_t i = 0; i < count; ++i) prim.indices[i] = static_cast<std::uint32_t>(i);
            }
            // Checked before the loops below, which step by three and read two indices ahead.
            if (prim.indices.size() % 3 != 0) Fail(label, where + ": its indices do not make whole triangles");
            // Mirroring turned the triangles inside out: wind them back.
            for (std::size_t i = 0; i < prim.indices.size(); i += 3) std::swap(prim.indices[i + 1], prim.indices[i + 2]);
            // This must come after the rewinding, or the normals would point inward. The triangle
            // (0,0,0), (1,0,0), (0,1,0) faces +z in glTF; mirrored, its second corner is (-1,0,0)
            // and the cross product points to -z. With the last two corners swapped it is (0,1,0)
            // x (-1,0,0) = (0,0,1), facing +z again.
            if (nor < 0) {
                // Without normals, each vertex takes the mean of its triangles' faces.
                for (std::size_t i = 0; i < prim.indices.size(); i += 3) {
                    ModelVertex& a = prim.vertices[prim.indices[i]];
                    ModelVertex& b = prim.vertices[prim.indices[i + 1]];
                    ModelVertex& c = prim.vertices[prim.indices[i + 2]];
                    // Not normalised: its length is twice the triangle's area, so larger faces
                    // pull a shared vertex's normal more than small ones.
                    const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
                    a.normal = a.normal + face, b.normal = b.normal + face, c.normal = c.normal + face;
                }
                // A vertex that no triangle uses, or whose faces cancel out, has no direction to
                // normalise and takes straight up instead.
                for (ModelVertex& v : prim.vertices)
                    v.normal = v.normal.sqrMagnitude() > 1e-20f ? v.normal.normalized() : Vector3::up();
            }
            if (p.material < -1 || p.material >= static_cast<int>(out.materials.size())) Fail(label, where + " names no material");
            prim.material = p.material;
            m.primitives.push_back(std::move(prim));
        }
        // Meshes keep their glTF positions, even one without primitives, so a node's mesh number
        // stays valid as it is.
        out.meshes.push_back(std::move(m));
    }
}

// Stores the nodes that the scene reaches, parents first, and fills `newIndex` with each glTF
// node's place in `out.nodes`, or -1 when it was not reached. If the root is node 2 with children
// 0 and 1, they are stored as 2, 0, 1 and `newIndex` is {1, 2, 0}.
void ReadNodes(const tinygltf::Model& gl, ModelData& out, std::vector<int>& newIndex, const std::string& label) {
    const std::size_t n = gl.nodes.size();
    std::vector<int> parent(n, -1);
    for (std::size_t i = 0; i < n; ++i)
        for (int child : gl.nodes[i].children) {
            if (child < 0 || static_cast<std::size_t>(child) >= n) Fail(label, engine::Str("node ", i, " names no node ", child, " as its child"));
            // Also catches a child listed twice by the same parent. With one parent at most per
            // node, a loop of nodes has no parentless member, so the walk below cannot enter it
            // from a root.
            if (parent[static_cast<std::size_t>(child)] >= 0 || static_cast<std::size_t>(child) == i)
                Fail(label, engine::Str("node ", child, " has more than one parent"));
            parent[static_cast<std::size_t>(child)] = static_cast<int>(i);
        }
    std::vector<int> roots;
    if (!gl.scenes.empty()) {
        // A file that names no default scene uses its first one; a file without scenes uses its
        // parentless nodes as roots.
        const std::size_t scene = gl.defaultScene >= 0 ? static_cast<std::size_t>(gl.defaultScene) : 0;
        if (scene >= gl.scenes.size()) Fail(label, "the default scene does not exist");
        roots = gl.scenes[scene].nodes;
    } else {
        for (std::size_t i = 0; i < n; ++i)
            if (parent[i] < 0) roots.push_back(static_cast<int>(i));
    }
    newIndex.assign(n, -1);
    // Depth first from the roots, so parents come first; a node reached twice would be a cycle or a shared child.
    std::vector<std::pair<int, int>> stack;  // (glTF node, new parent)
    // Pushed in reverse, so that the roots are popped in the file's order; the children below are
    // pushed the same way.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        if (*it < 0 || static_cast<std::size_t>(*it) >= n) Fail(label, engine::Str("the scene names no node ", *it));
        if (parent[static_cast<std::size_t>(*it)] >= 0) Fail(label, engine::Str("the scene's node ", *it, " is another node's child"));
        stack.emplace_back(*it, -1);
    }
    while (!stack.empty()) {
        // Copied out before pop_back, which destroys the entry.
        const auto [index, newParent] = stack.back();
        stack.pop_back();
        const auto i = static_cast<std::size_t>(index);
        // What can still arrive twice at this point is a root that the scene lists more than once.
        if (newIndex[i] >= 0) Fail(label, engine::Str("node ", index, " is reached twice"));
        const tinygltf::Node& g = gl.nodes[i];
        ModelNode node;
        node.name = g.name;
        node.parent = newParent;
        if (g.mesh < -1 || g.mesh >= static_cast<int>(out.meshes.size())) Fail(label, engine::Str("node ", index, " names no mesh ", g.mesh));
        node.mesh = g.mesh;
        // An empty list passes; the sizes are tested below, and a part that is absent keeps
        // ModelNode's default.
        auto finite = [](const std::vector<double>& v) { return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); }); };
        if (!finite(g.translation) || !finite(g.rotation) || !finite(g.scale) || !finite(g.matrix))
            Fail(label, engine::Str("node ", index, " has a placement that is not finite"));
        // A matrix takes the place of the separate parts, which are then not read.
        if (g.matrix.size() == 16) {
            Matrix4x4 m;
            // glTF lists a matrix column by column and `m` is indexed by column first, so the
            // numbers go over in order. Number 12, the x translation, lands in m[3][0] and is
            // negated by the mirror below.
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) m.m[c][r] = static_cast<float>(g.matrix[static_cast<std::size_t>(c * 4 + r)]);
            // The mirror on both sides, S M S with S = diag(-1, 1, 1, 1): entries that mix x with another axis flip.
            for (int k = 1; k < 4; ++k) m.m[0][k] = -m.m[0][k], m.m[k][0] = -m.m[k][0];
            node.matrix = m;
        } else {
            if (g.translation.size() == 3)
                node.translation = MirrorX(Vector3{static_cast<float>(g.translation[0]), static_cast<float>(g.translation[1]), static_cast<float>(g.translation[2])});
            if (g.rotation.size() == 4)
                node.rotation = MirrorX(Quaternion{static_cast<float>(g.rotation[0]), static_cast<float>(g.rotation[1]),
                                                   static_cast<float>(g.rotation[2]), static_cast<float>(g.rotation[3])}.normalized());
            if (g.scale.size() == 3)
                node.scale = {static_cast<float>(g.scale[0]), static_cast<float>(g.scale[1]), static_cast<float>(g.scale[2])};
        }
        // Taken before the push, so it is the place this node is about to get; its children are
        // then pushed with it as their parent. That is what puts a parent ahead of its children in
        // the list.
        newIndex[i] = static_cast<int>(out.nodes.size());
        out.nodes.push_back(std::move(node));
        for (auto c = g.children.rbegin(); c != g.children.rend(); ++c) stack.emplace_back(*c, newIndex[i]);
    }
}

// Turns each animation's channels into keys in the engine's space, aimed at the stored nodes
// through `newIndex`, so ReadNodes has to run first. Skipped channels leave the animation itself
// in the list, if need be with no channels and a duration of 0, which posing shows as the rest
// pose.
void ReadAnimations(const tinygltf::Model& gl, const Reader& reader, const std::vector<int>& newIndex, ModelData& out,
                    const std::string& label) {
    std::vector<float> times, values;
    for (const tinygltf::Animation& a : gl.animations) {
        ModelAnimation anim;
        anim.name = a.name;
        const std::string where = "animation '" + a.name + "'";
        for (const tinygltf::AnimationChannel& ch : a.channels) {
            if (ch.target_path != "translation" && ch.target_path != "rotation" && ch.target_path != "scale") continue;  // morph weights: not drawn
            if (ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= a.samplers.size()) Fail(label, where + " names no sampler");
            if (ch.target_node < 0 || static_cast<std::size_t>(ch.target_node) >= newIndex.size()) Fail(label, where + " names no node");
            const int node = newIndex[static_cast<std::size_t>(ch.target_node)];
            if (node < 0) continue;  // a node outside the scene
            // Posing uses such a node's matrix and ignores its separate parts, so the channel
            // would have no effect.
            if (out.nodes[static_cast<std::size_t>(node)].matrix) Fail(label, where + " moves a node given as a matrix");
            const tinygltf::AnimationSampler& s = a.samplers[static_cast<std::size_t>(ch.sampler)];
            ModelChannel c;
            c.node = node;
            c.path = ch.target_path == "rotation" ? ChannelPath::Rotation : ch.target_path == "scale" ? ChannelPath::Scale : ChannelPath::Translation;
            c.step = s.interpolation == "STEP";
            const bool cubic = s.interpolation == "CUBICSPLINE";
            reader.Floats(s.input, 1, 1, false, times, where + " key times");
            // Sampling does a binary search over the times, which needs them in order. Equal
            // neighbours are allowed.
            for (std::size_t i = 1; i < times.size(); ++i)
                if (times[i] < times[i - 1]) Fail(label, where + ": key times go backwards");
            if (times.front() < 0) Fail(label, where + ": a key time is negative");
            const int width = c.path == ChannelPath::Rotation ? 4 : 3;
            reader.Floats(s.output, width, width, c.path == ChannelPath::Rotation, values, where + " key values");
            // A cubic spline stores (in-tangent, value, out-tangent) per key: its values are drawn as a line.
            const std::size_t perKey = cubic ? 3 : 1;
            // Five rotation keys need 5 * 4 = 20 floats, or 5 * 3 * 4 = 60 as a cubic spline.
            if (values.size() != times.size() * perKey * static_cast<std::size_t>(width))
                Fail(label, where + ": key times and values differ in number");
            c.times = times;
            c.values.resize(times.size());
            for (std::size_t i = 0; i < times.size(); ++i) {
                // For a cubic spline this skips the in-tangent. Key 2 of a translation starts at
                // (2 * 3 + 1) * 3 = 21, past its in-tangent at 18 to 20.
                const float* v = &values[(i * perKey + (cubic ? 1 : 0)) * static_cast<std::size_t>(width)];
                if (c.path == ChannelPath::Rotation) {
                    // Mirrored at load, like the node's rest rotation, so that a sampled key can
                    // replace it directly.
                    const Quaternion q = MirrorX(Quaternion{v[0], v[1], v[2], v[3]}.normalized());
                    c.values[i] = {q.x, q.y, q.z, q.w};
                } else {
                    const Vector3 p{v[0], v[1], v[2]};
                    c.values[i] = Vector4(c.path == ChannelPath::Translation ? MirrorX(p) : p, 0);
                }
            }
            // The longest channel sets the length; one that ends earlier holds its last key for
            // the rest.
            anim.duration = std::max(anim.duration, c.times.back());
            anim.channels.push_back(std::move(c));
        }
        out.animations.push_back(std::move(anim));
    }
}

// Boxes the vertices where the rest pose puts them, so a mesh used by two nodes counts in both
// places. It needs the nodes and meshes to be complete, and a model that draws no vertices keeps
// the default bounds.
void ComputeBounds(ModelData& out) {
    std::vector<Matrix4x4> pose;
    out.Pose(-1, 0, pose);
    bool any = false;
    for (std::size_t i = 0; i < out.nodes.size(); ++i) {
        if (out.nodes[i].mesh < 0) continue;
        for (const ModelPrimitive& p : out.meshes[static_cast<std::size_t>(out.nodes[i].mesh)].primitives)
            for (const ModelVertex& v : p.vertices) {
                const Vector3 w = pose[i].MultiplyPoint(v.position);
                // The first vertex starts the box at zero size, so that it encloses the vertices
                // and not also some starting point of its own.
                if (!any) out.bounds = engine::Bounds(w, Vector3::zero()), any = true;
                else out.bounds.Encapsulate(w);
            }
    }
}

}  // namespace

ModelData ParseModel(const std::vector<std::uint8_t>& bytes, const fs::path& folder, const std::string& label) {
    // Checked here too, because bytes may be passed in without having gone through
    // ReadBoundedFile.
    if (bytes.size() > k_MaxModelFileBytes) Fail(label, engine::Str("larger than ", k_MaxModelFileBytes, " bytes"));
    if (bytes.empty()) Fail(label, "the file is empty");
    tinygltf::TinyGLTF parser;
    FileAccess access{folder};
    parser.SetFsCallbacks({&FileExistsInFolder, &ExpandNothing, &ReadFileInFolder, &RefuseWrite, &access});
    tinygltf::Model gl;
    // `access` and `gl` are handed over as bare pointers, so both must live until the load call
    // returns. DecodePicture looks up buffer views in `gl` while the parser is still filling it.
    parser.SetImageLoader(&DecodePicture, &gl);
    std::string err, warn;
    // The first four bytes decide between the binary and the text form; the file's extension is
    // not consulted.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    const std::string base = folder.string();
    const bool ok = binary ? parser.LoadBinaryFromMemory(&gl, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()), base)
                           : parser.LoadASCIIFromString(&gl, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<unsigned>(bytes.size()), base);
    // The parser's messages may end in newlines, which would break up the one-line error. Warnings
    // are collected but not reported.
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        Fail(label, err.empty() ? std::string("not a glTF 2.0 model") : err);
    }
    ModelData out;
    Reader reader(gl, label);
    ReadMaterials(gl, out, label);
    ReadMeshes(gl, reader, out, label);
    std::vector<int> newIndex;
    ReadNodes(gl, out, newIndex, label);
    ReadAnimations(gl, reader, newIndex, out, label);
    ComputeBounds(out);
    return out;
}

ModelData LoadModelFile(const fs::path& file) {
    std::string error;
    std::vector<std::uint8_t> bytes = ReadBoundedFile(file, error);
    // Tests the message and not the bytes: an empty file passes here and is refused by ParseModel
    // with its own message.
    if (!error.empty()) Fail(file.string(), error);
    // The file's own folder is passed along, so the buffers and pictures of a text model are
    // looked for beside it.
    return ParseModel(bytes, file.parent_path(), file.string());
}

// Returns the first match, or an empty path when the name is refused or nothing is found. Earlier
// data folders win over later ones, and within a folder .glb wins over .gltf.
fs::path LocateModel(const std::vector<fs::path>& dataFolders, const std::string& name) {
    // The prefix is optional: "models/tree" and "tree" name the same model. Searching backwards
    // from position 0 tests the start of the name alone.
    std::string n = name.rfind("models/", 0) == 0 ? name.substr(7) : name;
    const fs::path relative(n);
    // An absolute path has to be refused before the joins below, because joining one onto a folder
    // discards the folder.
    if (n.empty() || relative.is_absolute() || n.find('\\') != std::string::npos) return {};
    for (const auto& part : relative)
        if (part == "..") return {};
    const std::string ext = relative.extension().string();
    // Another ending is taken as part of the name: "tree.v2" is looked for as "tree.v2.glb" and
    // then "tree.v2.gltf". That is why the extension is appended below and not replaced.
    const bool hasExtension = ext == ".glb" || ext == ".gltf";
    std::error_code ec;
    for (const auto& folder : dataFolders) {
        if (hasExtension) {
            const fs::path p = folder / "models" / relative;
            // With `ec` passed in, a folder that cannot be read counts as having no such file, and
            // the search goes on instead of throwing.
            if (fs::is_regular_file(p, ec)) return p;
            continue;
        }
        for (const char* e : {".glb", ".gltf"}) {
            const fs::path p = folder / "models" / (n + e);
            if (fs::is_regular_file(p, ec)) return p;
        }
    }
    return {};
}

}  // namespace app::frontend
