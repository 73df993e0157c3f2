/*
 * Supplies two component types and a function that enters them in a registry along with the
 * engine's own, giving scene data tests known fields, defaults and operations to work on. Gadget
 * has public fields, described from outside by a chain of calls at registration. Locked keeps its
 * fields private and describes them in a static member function. A Gadget logs operations and
 * edits in one shared list, so the list also shows their order relative to each other.
 */
#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/LayerMask.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/scenedata/ComponentBuilder.hpp"
#include "platform/scenedata/EngineComponents.hpp"

#include <memory>
#include <string>
#include <vector>

namespace scenedata_test {

/// A component with a field of every kind and an operation of every argument kind; the
/// operations and edits are recorded in `calls`.
class Gadget : public engine::Component {
public:
    // The same text as the name given to registry.add, but a separate literal: renaming one leaves
    // the other behind.
    std::string_view typeName() const override { return "Gadget"; }

    // The plain values from here to offset start non-zero or non-empty, so a field left alone can
    // be told from one set to false, 0 or "".
    bool armed = true;
    int count = 10;
    float speed = 2.5f;
    std::string label = "plain";
    engine::Vector3 offset{1, 2, 3};
    engine::Colour tint = engine::Colour::red();
    engine::LayerMask layers;
    engine::Ref<engine::GameObject> spawnPoint;
    engine::Ref<engine::Button> button;
    engine::Ref<Gadget> peer;
    engine::TemplateRef car;
    std::vector<engine::TemplateRef> cars;
    std::vector<engine::Ref<engine::GameObject>> points;
    std::shared_ptr<const engine::Sprite> picture;
    std::vector<std::shared_ptr<const engine::Sprite>> pictures;
    std::shared_ptr<const engine::AudioClip> clip;
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    std::shared_ptr<engine::Material> material;
    // Starts with one element, which tells replacing from appending: setting {1, 2} gives two
    // elements if the list is replaced, three with 0.5 in front if it is appended to.
    std::vector<float> weights{0.5f};

    // Not registered as a field. Entries are only ever appended here, so a test interested in
    // later calls must clear the list or remember its size.
    std::vector<std::string> calls;
    void Fire() { calls.push_back("Fire"); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    // std::to_string writes a float with six decimals: Volume(0.5f) is recorded as "Volume
    // 0.500000", while Count(3) gives "Count 3".
    void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    void Arm(bool on) { calls.push_back(on ? "Arm true" : "Arm false"); }

protected:
    void onEdit() override { calls.push_back("edit"); }
};

/// A component with private fields, which describes itself; its reference is required.
class Locked : public engine::Component {
public:
    std::string_view typeName() const override { return "Locked"; }
    int code() const { return code_; }
    const engine::Ref<engine::GameObject>& door() const { return door_; }

    // As a member it can form pointers to the private code_ and door_, which
    // registerTestComponents could not.
    static void describeFields(scenedata::ComponentBuilder<Locked>& builder) {
        builder.field("code", &Locked::code_).field("door", &Locked::door_, scenedata::Required);
    }

private:
    int code_ = 1234;
    engine::Ref<engine::GameObject> door_;
};

inline void registerTestComponents(scenedata::Registry& registry) {
    scenedata::registerEngineComponents(registry);
    // Declaring a member in Gadget does not register it; it needs its own call in this chain. The
    // strings are independent of the C++ names, and placesAtStart names car but not the cars list.
    registry.add<Gadget>("Gadget")
        .field("armed", &Gadget::armed)
        .field("count", &Gadget::count)
        .field("speed", &Gadget::speed)
        .field("label", &Gadget::label)
        .field("offset", &Gadget::offset)
        .field("tint", &Gadget::tint)
        .field("layers", &Gadget::layers)
        .field("spawnPoint", &Gadget::spawnPoint)
        .field("button", &Gadget::button)
        .field("peer", &Gadget::peer)
        .field("car", &Gadget::car)
        .field("cars", &Gadget::cars)
        .field("points", &Gadget::points)
        .field("picture", &Gadget::picture)
        .field("pictures", &Gadget::pictures)
        .field("clip", &Gadget::clip)
        .field("clips", &Gadget::clips)
        .field("material", &Gadget::material)
        .field("weights", &Gadget::weights)
        .placesAtStart("car")
        .operation("Fire", &Gadget::Fire)
        .operation("Say", &Gadget::Say)
        .operation("Volume", &Gadget::Volume)
        .operation("Count", &Gadget::Count)
        .operation("Arm", &Gadget::Arm);
    registry.add<Locked>("Locked");
}

} // namespace scenedata_test
