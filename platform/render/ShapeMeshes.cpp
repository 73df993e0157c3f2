#include "platform/render/ShapeMeshes.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace render {

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const glm::vec3& p : {a, b, c, d}) {
            vertices.push_back({p, n});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

Mesh box() {
    Mesh m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = side;
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const glm::vec3 c = n * h;
            m.quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

/// A cylinder of diameter 1 and height 1 along `axis` (1 is Y, 0 is X).
Mesh cylinder(int axis) {
    Mesh m;
    constexpr int segments = 16;
    const auto place = [axis](float along, float a, float b) {
        return axis == 1 ? glm::vec3(a, along, b) : glm::vec3(along, a, b);
    };
    for (int i = 0; i < segments; ++i) {
        const float t0 = glm::two_pi<float>() * static_cast<float>(i) / segments;
        const float t1 = glm::two_pi<float>() * static_cast<float>(i + 1) / segments;
        const float c0 = 0.5f * std::cos(t0), s0 = 0.5f * std::sin(t0);
        const float c1 = 0.5f * std::cos(t1), s1 = 0.5f * std::sin(t1);
        const glm::vec3 n = glm::normalize(place(0, c0 + c1, s0 + s1));
        m.quad(place(-0.5f, c0, s0), place(-0.5f, c1, s1), place(0.5f, c1, s1), place(0.5f, c0, s0),
               n);
        for (const float end : {-0.5f, 0.5f}) {
            const auto base = static_cast<std::uint32_t>(m.vertices.size());
            const glm::vec3 cap = place(end * 2, 0, 0);
            m.vertices.push_back({place(end, 0, 0), cap});
            m.vertices.push_back({place(end, c0, s0), cap});
            m.vertices.push_back({place(end, c1, s1), cap});
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
        }
    }
    return m;
}

Mesh sphere() {
    Mesh m;
    constexpr int rings = 10, segments = 14;
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * static_cast<float>(r) / rings;
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::two_pi<float>() * static_cast<float>(s) / segments;
            const glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta)};
            m.vertices.push_back({n * 0.5f, n});
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
            const auto b = a + segments + 1;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    return m;
}

Mesh plane() {
    Mesh m;
    m.quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    return m;
}

Mesh meshOf(engine::MeshShape shape) {
    switch (shape) {
    case engine::MeshShape::Box:
        return box();
    case engine::MeshShape::Cylinder:
        return cylinder(1);
    case engine::MeshShape::Sphere:
        return sphere();
    case engine::MeshShape::Plane:
        return plane();
    case engine::MeshShape::Wheel:
        return cylinder(0);
    }
    return box();
}

} // namespace

ShapeMeshes::ShapeMeshes() {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
        const Mesh m = meshOf(static_cast<engine::MeshShape>(i));
        ranges_[i] = {static_cast<int>(indices.size()), static_cast<int>(m.indices.size()),
                      static_cast<int>(vertices.size())};
        vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
        indices.insert(indices.end(), m.indices.begin(), m.indices.end());
    }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glBindVertexArray(0);
}

ShapeMeshes::~ShapeMeshes() {
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vao_);
}

void ShapeMeshes::draw(engine::MeshShape shape, int instances) const {
    const Range& r = ranges_[static_cast<std::size_t>(shape)];
    glDrawElementsInstancedBaseVertex(
        GL_TRIANGLES, r.indexCount, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(r.firstIndex) * 4), instances,
        r.baseVertex);
}

} // namespace render
