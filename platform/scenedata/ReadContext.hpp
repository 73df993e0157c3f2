#pragma once

#include "platform/scenedata/Diagnostic.hpp"
#include "platform/scenedata/Document.hpp"

#include <string>
#include <vector>

namespace scenedata {

class Registry;
class Scope;

/// What a value reader needs while it reads one file: the registry, the names in scope, and
/// where to put the faults it finds. The references it holds must outlive it.
class ReadContext {
public:
    ReadContext(const Registry& registry, const Scope& scope, std::string file,
                std::vector<Diagnostic>& faults)
        : registry_(registry), scope_(scope), file_(std::move(file)), faults_(faults) {}

    const Registry& registry() const { return registry_; }
    const Scope& scope() const { return scope_; }
    const std::string& file() const { return file_; }

    /// Records a fault at the place of `at` in the file.
    void fault(const Node& at, std::string message) { fault(at.mark(), std::move(message)); }
    void fault(Mark at, std::string message);
    /// One key of a map with its value.
    struct Entry {
        std::string key;
        Node keyNode;
        Node value;
    };
    /// The entries of a map in file order. A key given twice, or one that is not a plain
    /// name, is reported and left out.
    std::vector<Entry> entries(const Node& map);

    /// The number of faults recorded so far (also those of other readers of the same list).
    std::size_t faultCount() const { return faults_.size(); }

private:
    const Registry& registry_;
    const Scope& scope_;
    std::string file_;
    std::vector<Diagnostic>& faults_;
};

} // namespace scenedata
