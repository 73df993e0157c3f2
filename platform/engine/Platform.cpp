/*
 * Turns platform values into names and names back into platform values. Both directions read the
 * same constant table, so a platform added there is covered by both functions without a change to
 * either.
 */
#include "platform/engine/Platform.hpp"

#include "platform/engine/EnumNames.hpp"

namespace engine {

namespace {
constexpr auto kPlatformNames = enumNames<RuntimePlatform>({{RuntimePlatform::Android, "android"},
                                                            {RuntimePlatform::IPhonePlayer, "ios"},
                                                            {RuntimePlatform::Editor, "editor"}},
                                                           "android");
} // namespace

std::string_view platformName(RuntimePlatform platform) {
    return kPlatformNames.name(platform);
}

std::optional<RuntimePlatform> parsePlatform(std::string_view name) {
    return kPlatformNames.parseAnyCase(name);
}

} // namespace engine
