#pragma once

namespace scenedata {

class Registry;

/// Registers the engine's own components (Button, Slider, Image) and those of scene data
/// (TriggerBinding). Other parts register theirs in the same way, one `add` per class (see
/// Registry), from their own registration function.
void registerEngineComponents(Registry& registry);

} // namespace scenedata
