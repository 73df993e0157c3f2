/*
 * Enters components in the list of their type and takes them out again. Adding one that is already
 * listed, or removing one that is not, changes nothing, not even the list's change stamp.
 */
#include "platform/engine/Renderables.hpp"

#include "platform/engine/Camera.hpp"
#include "platform/engine/Light.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/ParticleSystem.hpp"

#include <atomic>

namespace engine {

std::uint64_t Renderables::stamp() {
    // One counter for the whole process, atomic so that concurrent calls still get distinct
    // values.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void Renderables::add(MeshRenderer& renderer) {
    meshes_.add(renderer);
}
void Renderables::remove(MeshRenderer& renderer) {
    meshes_.remove(renderer);
}
void Renderables::add(ParticleSystem& system) {
    particles_.add(system);
}
void Renderables::remove(ParticleSystem& system) {
    particles_.remove(system);
}
void Renderables::add(Camera& camera) {
    cameras_.add(camera);
}
void Renderables::remove(Camera& camera) {
    cameras_.remove(camera);
}
void Renderables::add(Light& light) {
    lights_.add(light);
}
void Renderables::remove(Light& light) {
    lights_.remove(light);
}

} // namespace engine
