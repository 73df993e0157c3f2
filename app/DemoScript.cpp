#include "app/DemoScript.hpp"

namespace app {

std::string_view demoScript() {
    return R"(## The garage
state
)";
}

} // namespace app
