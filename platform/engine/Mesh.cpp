#include "platform/engine/Mesh.hpp"

#include <algorithm>

namespace engine {

bool Mesh::valid() const {
    return normals.size() == positions.size() && indices.size() % 3 == 0 &&
           std::all_of(indices.begin(), indices.end(),
                       [n = positions.size()](std::uint32_t i) { return i < n; });
}

void Mesh::recomputeNormals() {
    std::vector<Vector3> sums(positions.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // The cross product's length is twice the triangle's area: the weight comes for free.
        const Vector3 n = cross(positions[b] - positions[a], positions[c] - positions[a]);
        sums[a] += n;
        sums[b] += n;
        sums[c] += n;
    }
    normals.resize(positions.size());
    for (std::size_t i = 0; i < sums.size(); ++i) {
        if (sums[i].length() > 0) {
            normals[i] = sums[i].normalized();
        }
    }
}

namespace {
/// Each coordinate picked from all positions by `pick` (min or max); zero without positions.
template <class Pick> Vector3 extreme(const std::vector<Vector3>& positions, Pick pick) {
    if (positions.empty()) {
        return {};
    }
    Vector3 m = positions.front();
    for (const Vector3& p : positions) {
        m = {pick(m.x, p.x), pick(m.y, p.y), pick(m.z, p.z)};
    }
    return m;
}
} // namespace

Vector3 Mesh::boundsMin() const {
    return extreme(positions, [](float a, float b) { return std::min(a, b); });
}

Vector3 Mesh::boundsMax() const {
    return extreme(positions, [](float a, float b) { return std::max(a, b); });
}

} // namespace engine
