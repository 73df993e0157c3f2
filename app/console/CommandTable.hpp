#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// One entry of a table of commands: the name typed, the usage line shown when the words do
/// not fit, one line of help, and the handler. Help, completion and the unknown-command
/// answers are all made from such a table.
template <class Handler> struct CommandSpec {
    std::string_view name;
    std::string_view usage;
    std::string_view help;
    Handler run;
};

/// The entry named `name`, or null.
template <class Handler>
const CommandSpec<Handler>* findCommand(std::span<const CommandSpec<Handler>> table,
                                        std::string_view name) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const CommandSpec<Handler>& c) { return c.name == name; });
    return it != table.end() ? &*it : nullptr;
}

template <class Handler>
std::vector<std::string_view> commandNames(std::span<const CommandSpec<Handler>> table) {
    std::vector<std::string_view> names;
    for (const auto& c : table) {
        names.push_back(c.name);
    }
    return names;
}

/// The answer to words that do not fit: "usage: USAGE (HELP)".
template <class Handler> std::string usageLine(const CommandSpec<Handler>& c) {
    return "usage: " + std::string(c.usage) + " (" + std::string(c.help) + ")";
}

/// The usage and help of each entry, as the two columns of a help listing.
template <class Handler>
std::vector<std::pair<std::string_view, std::string_view>>
helpRows(std::span<const CommandSpec<Handler>> table) {
    std::vector<std::pair<std::string_view, std::string_view>> rows;
    for (const auto& c : table) {
        rows.emplace_back(c.usage, c.help);
    }
    return rows;
}

/// The rows laid out as lines: "  USAGE  HELP", the help column aligned.
std::vector<std::string>
helpLines(std::span<const std::pair<std::string_view, std::string_view>> rows);

/// The name closest to `word` by edit distance (a swap of two neighbours counts as one edit),
/// when it is close enough to be a likely slip: at most one edit per three letters, at least
/// one. Nothing otherwise.
std::optional<std::string_view> nearestName(std::string_view word,
                                            std::span<const std::string_view> names);

/// "unknown WHAT 'word'", with "; did you mean 'x'?" when a name is near.
std::string unknownName(std::string_view what, std::string_view word,
                        std::span<const std::string_view> names);

} // namespace app
