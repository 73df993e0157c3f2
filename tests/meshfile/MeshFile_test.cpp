/*
 * Writes small glTF binaries into a temporary folder, reads them back with meshfile::read and
 * checks either the meshes or the error text. The Quad builder describes one valid mesh, and a
 * test changes one of its fields to produce one particular fault. The good case checks the change
 * of axes, the winding and the generated normals. The last case reads the bundled car models and
 * checks the part names and vertex counts they must have.
 */
#include "platform/engine/TempFolder.hpp"
#include "platform/meshfile/MeshFile.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <tiny_gltf.h>

namespace {

class MeshFile : public testing::Test {
protected:
    std::filesystem::path file(const std::string& name, const std::string& bytes) const {
        const auto path = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to a reader. An existing file of the same name is overwritten.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::filesystem::path bundled(const std::string& name) {
        // The CARCRASH_CONTENT environment variable must be set to the content folder before the
        // test runs.
        return std::filesystem::path(std::getenv("CARCRASH_CONTENT")) / "models" / name;
    }

    engine::TempFolder folder_{"carcrash-meshfile"};
    // Declared after folder_ because members are initialised in order of declaration and this one
    // is taken from it.
    const std::filesystem::path& dir_ = folder_.path();
};

/// A glTF binary of one mesh "Quad" with one primitive: two triangles over four corners in
/// glTF's space, 16-bit indices.
struct Quad {
    std::vector<float> positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    std::vector<std::uint16_t> indices = {0, 1, 2, 0, 2, 3};
    std::string name = "Quad";
    bool normals = false;
    int mode = TINYGLTF_MODE_TRIANGLES;

    std::string bytes() const {
        tinygltf::Model model;
        tinygltf::Buffer buffer;
        // Adds a block of bytes to the end of the shared buffer, describes it with a new buffer
        // view and returns the index of that view. For the plain quad the positions take bytes 0
        // to 47 and the indices the 12 bytes from offset 48.
        const auto append = [&](const void* data, std::size_t size) {
            const std::size_t at = buffer.data.size();
            buffer.data.resize(at + size);
            std::memcpy(buffer.data.data() + at, data, size);
            model.bufferViews.push_back({});
            model.bufferViews.back().buffer = 0;
            model.bufferViews.back().byteOffset = at;
            model.bufferViews.back().byteLength = size;
            return int(model.bufferViews.size() - 1);
        };
        // Gives a view its element type and count and returns the accessor's index, which is what
        // a primitive refers to. The count is in elements, not numbers: 12 floats make 4 VEC3
        // positions.
        const auto accessor = [&](int view, int component, int type, std::size_t count) {
            tinygltf::Accessor a;
            a.bufferView = view;
            a.componentType = component;
            a.type = type;
            a.count = count;
            model.accessors.push_back(a);
            return int(model.accessors.size() - 1);
        };
        tinygltf::Primitive p;
        p.mode = mode;
        p.attributes["POSITION"] =
            accessor(append(positions.data(), positions.size() * 4), TINYGLTF_COMPONENT_TYPE_FLOAT,
                     TINYGLTF_TYPE_VEC3, positions.size() / 3);
        if (normals) {
            const std::vector<float> n(positions.size(), 0.0f);
            std::vector<float> up = n;
            for (std::size_t i = 2; i < up.size(); i += 3) {
                up[i] = 1;
            }
            p.attributes["NORMAL"] =
                accessor(append(up.data(), up.size() * 4), TINYGLTF_COMPONENT_TYPE_FLOAT,
                         TINYGLTF_TYPE_VEC3, up.size() / 3);
        }
        p.indices =
            accessor(append(indices.data(), indices.size() * 2),
                     TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, indices.size());
        // The model gets a copy of the buffer, so this must come after the last append.
        model.buffers.push_back(buffer);
        tinygltf::Mesh mesh;
        mesh.name = name;
        mesh.primitives.push_back(p);
        model.meshes.push_back(mesh);
        model.asset.version = "2.0";
        std::ostringstream out;
        // The last two arguments turn pretty printing off and choose the binary form.
        tinygltf::TinyGLTF().WriteGltfSceneToStream(&model, out, false, true);
        return out.str();
    }
};

TEST_F(MeshFile, AMeshComesInTheEnginesSpaceWithItsOutsideKept) {
    const auto read = meshfile::read(file("quad.glb", Quad{}.bytes()));
    ASSERT_TRUE(read.meshes) << read.error;
    ASSERT_EQ(read.meshes->size(), 1u);
    const engine::Mesh& m = read.meshes->front();
    EXPECT_EQ(m.name, "Quad");
    ASSERT_TRUE(m.valid());
    EXPECT_EQ(m.triangleCount(), 2u);
    EXPECT_EQ(m.positions[1], (engine::Vector3{-1, 0, 0})) << "glTF's +X is the engine's -X";
    // In glTF the quad faces +Z (counter-clockwise seen from there); mirrored, it still does.
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const auto& p = m.positions;
        // Mirroring X alone would turn the triangles round: corners (0,0,0), (-1,0,0), (-1,1,0)
        // give a normal with z = -1. The reader has to swap two indices of each triangle to get
        // +1, while the vertices keep their order, as the check of positions[1] shows.
        const auto n = engine::cross(p[m.indices[t + 1]] - p[m.indices[t]],
                                     p[m.indices[t + 2]] - p[m.indices[t]]);
        EXPECT_GT(n.z, 0) << "triangle " << t / 3;
    }
    for (const auto& n : m.normals) {
        EXPECT_NEAR(n.z, 1, 1e-6) << "normals made from the triangles";
    }
}

TEST_F(MeshFile, FaultsAreNamedAndNothingIsRead) {
    Quad pastTheEnd;
    // Four vertices allow indices 0 to 3.
    pastTheEnd.indices = {0, 1, 9};
    Quad unnamed;
    unnamed.name = "";
    Quad lines;
    lines.mode = TINYGLTF_MODE_LINE;
    Quad notFinite;
    // Element 4 is the y of the second vertex.
    notFinite.positions[4] = std::numeric_limits<float>::infinity();
    Quad cutShort;
    // One whole triangle and one index left over.
    cutShort.indices = {0, 1, 2, 0};
    const std::string good = Quad{}.bytes();
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"index past the vertices", pastTheEnd.bytes(), "mesh 'Quad': it has an index past"},
        {"mesh without a name", unnamed.bytes(), "it has a mesh without a name"},
        {"lines", lines.bytes(), "not a list of triangles"},
        {"a position at infinity", notFinite.bytes(), "not finite"},
        {"a triangle cut short", cutShort.bytes(), "cut short"},
        {"not glTF", "PNG....", "it is not a glTF binary file"},
        {"cut in the middle", good.substr(0, good.size() / 2), "cannot be read"},
    };
    for (const auto& c : cases) {
        // Every case reuses one file name, so each write replaces the bytes of the case before.
        const auto read = meshfile::read(file("bad.glb", c.bytes));
        EXPECT_FALSE(read.meshes) << c.name;
        // The expected text is only a part of the message, so the wording around it may change.
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.name << ": " << read.error;
    }
    EXPECT_FALSE(meshfile::read(dir_ / "missing.glb").meshes);
    EXPECT_FALSE(meshfile::read(dir_).meshes) << "a folder is not a file";
}

TEST_F(MeshFile, TheBundledCarsHaveBodiesToDentAndPartsToDraw) {
    const auto read = meshfile::read(bundled("Cars.glb"));
    ASSERT_TRUE(read.meshes) << read.error;
    std::map<std::string, const engine::Mesh*> byName;
    for (const auto& m : *read.meshes) {
        EXPECT_TRUE(m.valid()) << m.name;
        // The pointers lead into read.meshes, which must stay alive and unchanged while the map is
        // used.
        byName[m.name] = &m;
    }
    for (const char* car : {"Sedan", "Hatchback", "Bus", "Traffic", "Van"}) {
        for (const char* part : {"Body", "Glass", "HeadLamps", "TailLamps", "Bumper", "Door"}) {
            EXPECT_TRUE(byName.contains(std::string(car) + part)) << car << part;
        }
        // For a missing name operator[] inserts a null pointer, so the assertion below has to come
        // before the body is used.
        const engine::Mesh* body = byName[std::string(car) + "Body"];
        ASSERT_NE(body, nullptr);
        EXPECT_GE(body->positions.size(), 1500u) << car << ": enough vertices to dent";
        EXPECT_LE(body->positions.size(), 4000u) << car;
    }
}

} // namespace
