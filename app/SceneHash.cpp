/*
 * Condenses the clock and the active scene's object tree into one 64-bit number, so that two runs
 * can be compared cheaply. The order in which values are fed in is part of the result.
 */
#include "app/SceneHash.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <bit>
#include <string_view>

namespace app {

namespace {

/// FNV-1a, 64 bits.
class Hasher {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            value_ = (value_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
    }
    // Feeds the eight bytes in memory order, so the hash depends on the machine's byte order.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            add(std::string_view(reinterpret_cast<const char*>(&v) + i, 1));
        }
    }
    // Hashes the exact bits, so 0.0 and -0.0 differ.
    void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
    void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
    void add(engine::Vector3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

void addObject(const engine::GameObject& o, Hasher& h) {
    if (o.isDestroyed()) {
        return;
    }
    h.add(o.name());
    // The cast picks the integer overload; a bare bool would be ambiguous among the number
    // overloads.
    h.add(static_cast<std::uint64_t>(o.activeInHierarchy()));
    h.add(o.position());
    h.add(o.lossyScale());
    for (const auto& child : o.children()) {
        addObject(*child, h);
    }
    // A with child B ends in two slashes, while siblings A and B have one after each.
    h.add(std::string_view("/")); // the end of the children, so that trees differ from lists
}

} // namespace

std::uint64_t sceneHash(engine::Engine& engine) {
    Hasher h;
    h.add(engine.time().frameCount());
    h.add(engine.time().time());
    h.add(engine.time().realTime());
    h.add(engine.time().timeScale());
    const engine::Scene& scene = engine.scenes().activeScene();
    h.add(scene.name());
    for (const auto& root : scene.roots()) {
        addObject(*root, h);
    }
    return h.value();
}

} // namespace app
