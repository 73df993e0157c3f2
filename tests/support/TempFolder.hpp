#pragma once

#include "platform/engine/TempFolder.hpp"

namespace testing_support {

/// The tests' name for the engine's temporary folder (a fresh folder, removed at the end).
using engine::TempFolder;

} // namespace testing_support
