#pragma once

#include "platform/engine/AudioOutput.hpp"

#include <functional>
#include <memory>
#include <string>

namespace sound {

/// The game's sound on the computer's sound device: a Mixer at the device's rate that feeds a
/// SoundCard. Null, after one line through `warn`, when there is no sound device; the game then
/// goes on silent. `warn` also gets a line for each clip file that cannot be decoded.
std::shared_ptr<engine::AudioOutput>
openSoundOutput(const std::function<void(const std::string&)>& warn);

} // namespace sound
