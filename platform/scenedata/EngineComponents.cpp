#include "platform/scenedata/EngineComponents.hpp"

#include "platform/engine/Button.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Slider.hpp"
#include "platform/scenedata/Registry.hpp"
#include "platform/scenedata/TriggerBinding.hpp"

namespace scenedata {

void registerEngineComponents(Registry& registry) {
    using namespace engine;
    registry.add<Button>("Button").event("onClick", &Button::onClick);
    // The range comes before the value, which is clamped to it.
    registry.add<Slider>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value, &Slider::setValueWithoutNotify)
        .event("onValueChanged", &Slider::onValueChanged)
        .operation("setValue", &Slider::setValue);
    registry.add<Image>("Image").field("sprite", &Image::sprite).field("colour", &Image::colour);
    registry.add<TriggerBinding>("TriggerBinding");
}

} // namespace scenedata
