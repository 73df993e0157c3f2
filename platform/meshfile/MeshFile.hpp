#pragma once

#include "platform/engine/Mesh.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// Reading the game's models: glTF 2.0 binary files (.glb), read with tinygltf.
namespace meshfile {

/// A file's meshes, or why it could not be read.
struct Read {
    std::optional<std::vector<engine::Mesh>> meshes;
    std::string error; ///< set when `meshes` is empty: "it is not a glTF binary file: ...", ...
};

/// Every mesh of a glTF binary file, named by its glTF name, its triangle primitives merged
/// into one list, in the engine's space: glTF's +X is the engine's -X (glTF is right-handed,
/// the engine left-handed), so X is mirrored and each triangle's order turned to keep its
/// outside. Nodes and their transforms are not read: a model's meshes are in its own space. A
/// primitive without normals gets them from its triangles. Only a regular file of at most
/// 64 MiB is read; a mesh without a name, a name used twice, an index past the vertices, a
/// position that is not finite or data past its buffer is an error naming the mesh.
Read read(const std::filesystem::path& file);

} // namespace meshfile
