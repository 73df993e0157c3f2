/*
 * Builds a reference of the component classes from the registry and writes it as terminal text,
 * JSON or Markdown. The constructor fills the registry source by source and notes which classes
 * each source adds; the resulting sections set the order in which the full text and the Markdown
 * page go through the classes. All three forms split a class into plain fields and events through
 * `fieldsOf` and write its operations through `signature`, so they agree on what a class holds.
 * The writers only read what the constructor gathered.
 */
#include "app/report/ComponentDocs.hpp"

#include "app/session/Components.hpp"

#include <algorithm>
#include <set>

namespace app {

namespace {

using scenedata::ComponentType;
using scenedata::FieldInfo;

// The result points into `type`, which must outlive it, and keeps the order in which the type
// lists its fields.
std::vector<const FieldInfo*> fieldsOf(const ComponentType& type, bool events) {
    std::vector<const FieldInfo*> out;
    for (const FieldInfo& f : type.fields()) {
        if (f.event == events) {
            out.push_back(&f);
        }
    }
    return out;
}

// An operation without an argument gets empty brackets, as in `open()`; otherwise the name of the
// argument's kind stands between them.
std::string signature(const scenedata::OperationInfo& operation) {
    const auto kind = operation.argument == scenedata::ArgumentKind::None
                          ? std::string_view()
                          : scenedata::argumentKindName(operation.argument);
    return operation.name + "(" + std::string(kind) + ")";
}

// Rows of cells as aligned columns, each line indented; trailing blanks are dropped.
std::string columns(const std::vector<std::vector<std::string>>& rows, std::string_view indent) {
    // A first pass finds the widest cell of each column, and a second pads to it. Rows may differ
    // in length, since `widths` grows to the longest one. Widths are counted in bytes.
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line(indent);
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            if (i + 1 < row.size()) {
                // Two blanks part the columns: where the widest cell has 5 bytes, a cell of 3 is
                // followed by 5 - 3 + 2 = 4 blanks. The last cell of a row needs no padding.
                line += std::string(widths[i] - row[i].size() + 2, ' ');
            }
        }
        // An empty last cell leaves the padding before it at the end of the line. If the line is
        // all blanks, `find_last_not_of` gives `npos`, and adding 1 wraps to 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + '\n';
    }
    return out;
}

// A table cell: a '|' would end the cell.
std::string cell(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // The backslash keeps the bar as text: `a|b` comes out as `a\|b`.
        if (c == '|') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string code(const std::string& text) {
    return "`" + text + "`";
}

} // namespace

ComponentDocs::ComponentDocs() {
    std::set<std::string, std::less<>> before;
    for (const ComponentSource& source : componentSources()) {
        source.add(registry_);
        Section section{source.title, {}};
        for (const auto& [name, type] : registry_.types()) {
            // A class belongs to the first source after which its name shows up. If one source
            // registers A and B and the next adds C, the second walk sees all three, but `insert`
            // succeeds for C alone.
            if (before.insert(name).second) {
                section.types.push_back(type);
            }
        }
        sections_.push_back(std::move(section));
    }
}

const ComponentType* ComponentDocs::find(std::string_view name) const {
    // The raw pointer carries no ownership; it stays good while this object lives, because the
    // sections hold the classes too.
    return registry_.find(name).get();
}

std::string ComponentDocs::text(const ComponentType& type) {
    std::string out = type.name() + '\n';
    const auto fields = fieldsOf(type, false);
    const auto events = fieldsOf(type, true);
    if (!fields.empty()) {
        std::vector<std::vector<std::string>> rows;
        for (const FieldInfo* f : fields) {
            // An optional field keeps a blank cell here, so that its meaning still lines up in the
            // fifth column.
            rows.push_back(
                {f->name, f->kind, f->defaultText, f->required ? "required" : "", f->meaning});
        }
        out += "  fields (name, kind, default, required, meaning):\n" + columns(rows, "    ");
    }
    if (!events.empty()) {
        std::vector<std::vector<std::string>> rows;
        for (const FieldInfo* f : events) {
            rows.push_back({f->name, f->kind, f->meaning});
        }
        out += "  events:\n" + columns(rows, "    ");
    }
    if (!type.operations().empty()) {
        out += "  operations:\n";
        for (const auto& operation : type.operations()) {
            out += "    " + signature(operation) + '\n';
        }
    }
    if (fields.empty() && events.empty() && type.operations().empty()) {
        out += "  no fields, events or operations\n";
    }
    return out;
}

JsonObject ComponentDocs::json(const ComponentType& type) const {
    // The section is found by the address of the type, not by its name. A type that did not come
    // from this object's registry therefore gets an empty section title.
    const auto section = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) {
        return std::any_of(s.types.begin(), s.types.end(),
                           [&](const auto& t) { return t.get() == &type; });
    });
    std::vector<JsonObject> fields, events;
    for (const FieldInfo* f : fieldsOf(type, false)) {
        fields.push_back(JsonObject()
                             .add("name", f->name)
                             .add("kind", f->kind)
                             .add("default", f->defaultText)
                             .add("required", f->required)
                             .add("meaning", f->meaning));
    }
    for (const FieldInfo* f : fieldsOf(type, true)) {
        events.push_back(
            JsonObject().add("name", f->name).add("kind", f->kind).add("meaning", f->meaning));
    }
    std::vector<std::string> operations;
    for (const auto& operation : type.operations()) {
        operations.push_back(signature(operation));
    }
    return JsonObject()
        .add("kind", "component")
        .add("section", section != sections_.end() ? section->title : std::string_view())
        .add("name", type.name())
        .add("fields", fields)
        .add("events", events)
        .add("operations", operations);
}

std::string ComponentDocs::text() const {
    std::string out;
    for (const Section& section : sections_) {
        out += "== " + std::string(section.title) + '\n';
        for (const auto& type : section.types) {
            out += '\n' + text(*type);
        }
        out += '\n';
    }
    return out;
}

std::string ComponentDocs::markdown() const {
    // This wording is part of the generated page, so a change here means making the page again
    // with the command it names.
    std::string out =
        "# Components\n\n"
        "Every component class that scene and template files can name, with its configured\n"
        "fields, its events and its public operations, as the component registry describes\n"
        "them. A field left out of a file keeps its default; a required one must be given, and\n"
        "a required reference must lead somewhere. Events hold bindings (see README.md).\n\n"
        "This page is made by `carcrash components --markdown > content/COMPONENTS.md`; a test\n"
        "fails when it no longer matches the registry.\n";
    // Paragraphs each end in a newline and are set apart by one blank line.
    for (const Section& section : sections_) {
        out += "\n## " + std::string(section.title) + "\n";
        for (const auto& type : section.types) {
            out += "\n### " + type->name() + "\n\n";
            const auto fields = fieldsOf(*type, false);
            const auto events = fieldsOf(*type, true);
            std::vector<std::string> paragraphs;
            if (!fields.empty()) {
                std::string table = "| field | kind | default | required | meaning |\n"
                                    "|---|---|---|---|---|\n";
                for (const FieldInfo* f : fields) {
                    // Kind, default and meaning pass through `cell`, since a bar in one of them
                    // would split the row into more columns than the header has.
                    table += "| " + code(f->name) + " | " + cell(f->kind) + " | " +
                             code(cell(f->defaultText)) + " | " + (f->required ? "yes" : "") +
                             " | " + cell(f->meaning) + " |\n";
                }
                paragraphs.push_back(table);
            }
            if (!events.empty()) {
                std::string list = "Events:\n\n";
                for (const FieldInfo* f : events) {
                    // These go in without `cell`, because a bar has no special role in a list
                    // item.
                    list += "- " + code(f->name) + " (" + f->kind + "): " + f->meaning + "\n";
                }
                paragraphs.push_back(list);
            }
            if (!type->operations().empty()) {
                std::string line = "Operations:";
                for (const auto& operation : type->operations()) {
                    // Comparing addresses picks out the first operation, so a second one with an
                    // equal signature would still get its comma.
                    line += (&operation == &type->operations().front() ? " " : ", ") +
                            code(signature(operation));
                }
                paragraphs.push_back(line + ".\n");
            }
            // Without this a class that has nothing to show would leave a bare heading.
            if (paragraphs.empty()) {
                paragraphs.push_back("No fields, events or operations.\n");
            }
            for (std::size_t i = 0; i < paragraphs.size(); ++i) {
                out += (i == 0 ? "" : "\n") + paragraphs[i];
            }
        }
    }
    return out;
}

} // namespace app
