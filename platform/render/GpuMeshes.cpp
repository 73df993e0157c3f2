/*
 * Keeps a vertex array and two buffers for each mesh, found again by the mesh's address. bind
 * creates and fills them, or fills them again for another version. Both bind and keep set the mark
 * that collect reads and then clears, so a frame's binds and keeps belong before its collect.
 * Entries still held at the end are freed by the destructor.
 */
#include "platform/render/GpuMeshes.hpp"

#include "platform/render/Gl.hpp"

#include <glm/mat4x4.hpp>
#include <vector>

namespace render {

GpuMeshes::~GpuMeshes() {
    for (auto& [mesh, entry] : entries_) {
        release(entry);
    }
}

int GpuMeshes::bind(const engine::Mesh& mesh, std::uint64_t version) {
    auto [it, added] = entries_.try_emplace(&mesh);
    Entry& entry = it->second;
    if (added) {
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.vertices);
        glGenBuffers(1, &entry.indices);
        glBindVertexArray(entry.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertices);
        glEnableVertexAttribArray(0);
        // Position and normal are interleaved: 6 floats, 24 bytes a vertex, with the normal 12
        // bytes in.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        // An attribute remembers the buffer bound when its pointer is set. Switching here leaves
        // attributes 0 and 1 on the mesh's vertices and puts the next four on the instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(2 + column);
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                  reinterpret_cast<const void*>(sizeof(glm::vec4) * column));
            // Steps once an instance instead of once a vertex. The matrix takes four attributes
            // because one holds at most four floats.
            glVertexAttribDivisor(2 + column, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
        upload(entry, mesh);
        entry.version = version;
    } else {
        // Must come before upload, which binds the element buffer into whichever vertex array is
        // current.
        glBindVertexArray(entry.vertexArray);
        if (entry.version != version) {
            upload(entry, mesh);
            entry.version = version;
        }
    }
    entry.used = true;
    return entry.indexCount;
}

void GpuMeshes::upload(Entry& entry, const engine::Mesh& mesh) const {
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 6);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const engine::Vector3 p = mesh.positions[i];
        // A mesh with fewer normals than positions gets zero normals for the rest, so the stride
        // holds.
        const engine::Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : engine::Vector3{};
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_DYNAMIC_DRAW);
    // The vertex array keeps its element buffer: binding it here, with the array bound, is
    // what ties the two.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    entry.indexCount = static_cast<int>(mesh.indices.size());
}

void GpuMeshes::keep(const engine::Mesh& mesh) {
    if (const auto it = entries_.find(&mesh); it != entries_.end()) {
        it->second.used = true;
    }
}

void GpuMeshes::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            // Cleared for the next round: without another bind or keep, the entry goes at the next
            // collect.
            it->second.used = false;
            ++it;
        }
    }
}

void GpuMeshes::release(Entry& entry) {
    glDeleteBuffers(1, &entry.indices);
    glDeleteBuffers(1, &entry.vertices);
    glDeleteVertexArrays(1, &entry.vertexArray);
}

} // namespace render
