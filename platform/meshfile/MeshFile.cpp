/*
 * Reads a glTF binary file whole, has tinygltf parse it in memory, and builds one engine mesh from
 * each glTF mesh. Each primitive is appended to its mesh in the order positions, normals,
 * triangles; the last step relies on where the primitive's vertices begin. Vertex and index data
 * are reached through one bounds check that turns an accessor into a pointer, a stride and a
 * count. The first failure ends the whole read with a short phrase, so meshes already built, or
 * half built, are dropped.
 */
#include "platform/meshfile/MeshFile.hpp"

#include "platform/engine/RegularFile.hpp"

#include <cmath>
#include <cstring>
#include <set>
#include <tiny_gltf.h>

namespace meshfile {

namespace {

// Larger files are refused before they are read: no model of the game comes near this.
constexpr std::size_t maxFileBytes = 64u << 20;

// A model carries no pictures: an embedded one is refused rather than decoded.
bool refuseImage(tinygltf::Image*, const int, std::string* error, std::string*, int, int,
                 const unsigned char*, int, void*) {
    if (error != nullptr) {
        *error += "a model carries no pictures";
    }
    // False makes the load fail, so `read` reports the text added above.
    return false;
}

/// The bytes of an accessor's elements, checked against its buffer.
struct Elements {
    // Points into the model's buffer, so it holds only while the model lives, and it may not be
    // aligned for the element's type.
    const unsigned char* first = nullptr;
    // Bytes from one element's start to the next; more than an element's size when the data is
    // interleaved.
    std::size_t stride = 0;
    std::size_t count = 0;
};

// Follows accessor, buffer view and buffer, testing each index before it is used. The component
// type is left to the caller: only the element's size is taken from it here.
std::optional<Elements> elements(const tinygltf::Model& model, int index, int type,
                                 std::string& error) {
    if (index < 0 || std::size_t(index) >= model.accessors.size()) {
        error = "it names an accessor that does not exist";
        return std::nullopt;
    }
    const tinygltf::Accessor& a = model.accessors[std::size_t(index)];
    // A sparse accessor replaces some elements from a second table, which a plain walk by stride
    // would miss.
    if (a.type != type || a.sparse.isSparse) {
        error = "it has an accessor of the wrong type";
        return std::nullopt;
    }
    if (a.bufferView < 0 || std::size_t(a.bufferView) >= model.bufferViews.size()) {
        error = "it has an accessor without data";
        return std::nullopt;
    }
    const tinygltf::BufferView& view = model.bufferViews[std::size_t(a.bufferView)];
    if (view.buffer < 0 || std::size_t(view.buffer) >= model.buffers.size()) {
        error = "it has a buffer view without a buffer";
        return std::nullopt;
    }
    const std::vector<unsigned char>& buffer = model.buffers[std::size_t(view.buffer)].data;
    const int stride = a.ByteStride(view);
    // An unknown component type gives a negative size; the test below looks at the sign before it
    // uses `unit`.
    const int size = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType)) *
                     tinygltf::GetNumComponentsInType(std::uint32_t(a.type));
    // The order matters: each subtraction is reached only once its result cannot wrap below zero.
    const bool inView = view.byteOffset <= buffer.size() &&
                        view.byteLength <= buffer.size() - view.byteOffset &&
                        a.byteOffset <= view.byteLength;
    const std::size_t room = inView ? view.byteLength - a.byteOffset : 0;
    const auto unit = std::size_t(size);
    // The last element needs its own size, not a full stride. Three elements of 12 bytes at a
    // stride of 16 need 2 * 16 + 12 = 44 bytes: with 44, (44 - 12) / 16 = 2 passes, with 43 it is
    // 1 and fails. Dividing keeps a huge count from overflowing a product. A count of zero needs
    // no room.
    if (stride <= 0 || size <= 0 || !inView ||
        (a.count > 0 && (room < unit || a.count - 1 > (room - unit) / std::size_t(stride)))) {
        error = "it has an accessor whose data runs past its buffer";
        return std::nullopt;
    }
    return Elements{buffer.data() + view.byteOffset + a.byteOffset, std::size_t(stride), a.count};
}

// Appends to `out`, keeping what earlier primitives put there. After a failure some of the new
// vectors may remain in it.
bool readVectors(const tinygltf::Model& model, int accessor, std::vector<engine::Vector3>& out,
                 std::string& error) {
    const auto e = elements(model, accessor, TINYGLTF_TYPE_VEC3, error);
    if (!e) {
        return false;
    }
    // Must come before the loop: it copies 12 bytes per element, while `elements` checked only the
    // size of the accessor's own component type, such as 6 bytes for three shorts.
    if (model.accessors[std::size_t(accessor)].componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
        error = "it has vectors that are not floats";
        return false;
    }
    for (std::size_t i = 0; i < e->count; ++i) {
        float v[3];
        std::memcpy(v, e->first + i * e->stride, sizeof v);
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) {
            error = "it has a vector that is not finite";
            return false;
        }
        // Positions and normals both pass through here, so they are mirrored alike: (1, 2, 3)
        // becomes (-1, 2, 3).
        out.push_back({-v[0], v[1], v[2]});
    }
    return true;
}

// Widens indices of one, two or four bytes to 32 bits. They still count from the primitive's own
// first vertex.
bool readIndices(const tinygltf::Model& model, int accessor, std::vector<std::uint32_t>& out,
                 std::string& error) {
    const auto e = elements(model, accessor, TINYGLTF_TYPE_SCALAR, error);
    if (!e) {
        return false;
    }
    const int kind = model.accessors[std::size_t(accessor)].componentType;
    for (std::size_t i = 0; i < e->count; ++i) {
        const unsigned char* at = e->first + i * e->stride;
        if (kind == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
            out.push_back(*at);
        } else if (kind == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            std::uint16_t v;
            std::memcpy(&v, at, sizeof v);
            out.push_back(v);
        } else if (kind == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
            std::uint32_t v;
            std::memcpy(&v, at, sizeof v);
            out.push_back(v);
        } else {
            error = "it has indices that are not unsigned integers";
            return false;
        }
    }
    return true;
}

// Expects as many normals as positions in `mesh` and leaves it so on success, which lets
// primitives with and without normals follow one another.
bool addPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& p, engine::Mesh& mesh,
                  std::string& error) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) {
        error = "it has a primitive that is not a list of triangles";
        return false;
    }
    const auto position = p.attributes.find("POSITION");
    if (position == p.attributes.end()) {
        error = "it has a primitive without positions";
        return false;
    }
    // Taken before the positions are appended: if four vertices are there already, this
    // primitive's index 2 becomes 6 in the mesh.
    const std::size_t base = mesh.positions.size();
    if (!readVectors(model, position->second, mesh.positions, error)) {
        return false;
    }
    const std::size_t count = mesh.positions.size() - base;
    const auto normal = p.attributes.find("NORMAL");
    const bool hasNormals = normal != p.attributes.end();
    if (hasNormals) {
        if (!readVectors(model, normal->second, mesh.normals, error)) {
            return false;
        }
        // Comparing the totals is enough, as both were equal before this primitive.
        if (mesh.normals.size() != mesh.positions.size()) {
            error = "it has a primitive with more or fewer normals than positions";
            return false;
        }
    } else {
        // Placeholders that keep later primitives' normals in line with their positions; `read`
        // has noted the missing attribute and recomputes the normals at the end.
        mesh.normals.resize(mesh.positions.size());
    }
    std::vector<std::uint32_t> indices;
    if (p.indices >= 0) {
        if (!readIndices(model, p.indices, indices, error)) {
            return false;
        }
    } else {
        // Without indices, each three vertices in a row form a triangle. The numbers start at 0
        // because `base` is added below.
        for (std::size_t i = 0; i < count; ++i) {
            indices.push_back(std::uint32_t(i));
        }
    }
    // The loop below reads three indices at a time and would run past the end on a remainder.
    if (indices.size() % 3 != 0) {
        error = "it has a triangle list cut short";
        return false;
    }
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        // The mirrored X turns a triangle inside out: swapping two corners turns it back.
        for (const std::uint32_t i : {indices[t], indices[t + 2], indices[t + 1]}) {
            // Checked against this primitive's own count, before `base` is added; a larger index
            // could otherwise land on a vertex of a later primitive.
            if (i >= count) {
                error = "it has an index past its vertices";
                return false;
            }
            mesh.indices.push_back(std::uint32_t(base + i));
        }
    }
    return true;
}

} // namespace

Read read(const std::filesystem::path& file) {
    const auto bytes = engine::readRegularFile(file, maxFileBytes);
    if (!bytes) {
        return {std::nullopt, bytes.reason};
    }
    // Tested before the parser runs, so that a file of another kind gets a plain message.
    if (bytes.bytes.size() < 4 || bytes.bytes.compare(0, 4, "glTF") != 0) {
        return {std::nullopt, "it is not a glTF binary file"};
    }
    tinygltf::TinyGLTF loader;
    // Must be set before the load, which calls it for embedded pictures.
    loader.SetImageLoader(refuseImage, nullptr);
    tinygltf::Model model;
    std::string error, warning;
    if (!loader.LoadBinaryFromMemory(&model, &error, &warning,
                                     reinterpret_cast<const unsigned char*>(bytes.bytes.data()),
                                     static_cast<unsigned>(bytes.bytes.size()))) {
        return {std::nullopt, "it cannot be read as a glTF binary file: " + error};
    }
    std::vector<engine::Mesh> meshes;
    std::set<std::string, std::less<>> names;
    for (const tinygltf::Mesh& m : model.meshes) {
        // The insertion is tried only for a name that is not empty, and fails if an earlier mesh
        // had it.
        if (m.name.empty() || !names.insert(m.name).second) {
            return {std::nullopt, m.name.empty() ? "it has a mesh without a name"
                                                 : "it has two meshes named '" + m.name + "'"};
        }
        engine::Mesh mesh;
        mesh.name = m.name;
        // Gathered over all primitives: one without normals is enough to have the whole mesh
        // recomputed.
        bool normalsMissing = false;
        for (const tinygltf::Primitive& p : m.primitives) {
            normalsMissing = normalsMissing || !p.attributes.contains("NORMAL");
            if (!addPrimitive(model, p, mesh, error)) {
                return {std::nullopt, "mesh '" + m.name + "': " + error};
            }
        }
        // Recomputed once, after the last primitive, as normals are shared by the whole mesh.
        if (normalsMissing) {
            mesh.recomputeNormals();
        }
        meshes.push_back(std::move(mesh));
    }
    // A model without meshes gives an empty list, not an error.
    return {std::move(meshes), {}};
}

} // namespace meshfile
