#pragma once

#include "platform/scenedata/Binding.hpp"

#include <optional>
#include <vector>

namespace scenedata {

class Node;
class ReadContext;

/// Reads a list of bindings as content/README.md writes them (`call` with `object`,
/// `component` and `argument`; `activate`, `deactivate`, `loadScene`), checking each target
/// and argument. With `eventPassesFloat` an operation that takes a float may be bound without
/// an argument: it gets the event's value.
std::optional<std::vector<BindingData>> readBindings(const Node& node, ReadContext& context,
                                                     bool eventPassesFloat);

} // namespace scenedata
