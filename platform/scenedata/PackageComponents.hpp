#pragma once

namespace scenedata {

class Registry;

/// Registers the components of the platform packages: vehicle damage and driving, and the
/// elastic scale animation.
void registerPackageComponents(Registry& registry);

} // namespace scenedata
