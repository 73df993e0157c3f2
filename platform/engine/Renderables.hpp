#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

/// The components that a renderer draws or looks through, each listed while it is active and
/// enabled: MeshRenderers, ParticleSystems, Cameras and Lights join in `onEnable` and leave in
/// `onDisable` (which a destroy runs first), as colliders do with the physics. A renderer reads these lists
/// instead of walking the scenes. Headless: it only keeps the lists; what a listed component
/// shows is read from it. The lists hold the components of every loaded scene, in the order
/// they were switched on (a removal moves the last one into the hole).
class Renderables {
public:
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(ParticleSystem& system);
    void remove(ParticleSystem& system);
    void add(Camera& camera);
    void remove(Camera& camera);
    void add(Light& light);
    void remove(Light& light);

    const std::vector<MeshRenderer*>& meshes() const { return meshes_.items; }
    const std::vector<ParticleSystem*>& particles() const { return particles_.items; }
    const std::vector<Camera*>& cameras() const { return cameras_.items; }
    const std::vector<Light*>& lights() const { return lights_.items; }
    /// Changes whenever a MeshRenderer joins or leaves: a renderer that keeps its batches
    /// between frames sorts them again when this differs from what it saw. No two moments of
    /// any two engines of the process share a value, so a renderer moved to another engine
    /// never takes that engine's list for the one it kept.
    std::uint64_t meshChanges() const { return meshes_.changes; }

private:
    /// Each component keeps its place in its list (`renderSlot_`), so that leaving costs the
    /// same however long the list is.
    /// A value no other call in the process returns.
    static std::uint64_t stamp();
    template <class T> struct List {
        std::vector<T*> items;
        std::uint64_t changes = stamp();
        void add(T& item) {
            if (item.renderSlot_ >= 0) {
                return;
            }
            item.renderSlot_ = static_cast<int>(items.size());
            items.push_back(&item);
            changes = stamp();
        }
        void remove(T& item) {
            if (item.renderSlot_ < 0) {
                return;
            }
            T* last = items.back();
            items[static_cast<std::size_t>(item.renderSlot_)] = last;
            last->renderSlot_ = item.renderSlot_;
            items.pop_back();
            item.renderSlot_ = -1;
            changes = stamp();
        }
    };
    List<MeshRenderer> meshes_;
    List<ParticleSystem> particles_;
    List<Camera> cameras_;
    List<Light> lights_;
};

} // namespace engine
