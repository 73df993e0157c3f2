/*
 * Raises the click event only while the button is interactable.
 */
#include "platform/engine/Button.hpp"

namespace engine {

bool Button::click() {
    if (!interactable()) {
        return false;
    }
    onClick_.raise();
    return true;
}

} // namespace engine
