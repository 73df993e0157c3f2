#include "platform/engine/Platform.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

std::string_view platformName(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::Android:
        return "android";
    case RuntimePlatform::IPhonePlayer:
        return "ios";
    case RuntimePlatform::Editor:
        return "editor";
    }
    return "android";
}

std::optional<RuntimePlatform> parsePlatform(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (auto p :
         {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::Editor}) {
        if (platformName(p) == n) {
            return p;
        }
    }
    return std::nullopt;
}

} // namespace engine
