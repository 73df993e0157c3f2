/*
 * Turns YAML text into a tree of small nodes held in contiguous blocks. parseDocument refuses NUL
 * bytes, then lets DocumentBuilder pull libyaml events one at a time; scalars and finished
 * collections go through finish(), which hands each to its parent or makes it the root. Nodes are
 * handles with raw pointers into blocks that the Document owns, so text and children are copied
 * there before the event or the stack that held them goes away. Faults come back as values with a
 * place, and a half-built document is then dropped.
 */
#include "platform/scenedata/Document.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <yaml.h>

namespace scenedata {

const Node* Node::find(std::string_view key) const {
    // Keys are tried in file order. A key written as a plain ~ is a Null node and is passed over,
    // even when looking for the text "~".
    for (const auto& [k, value] : pairs()) {
        if (k.isScalar() && k.scalar() == key) {
            // The pair is a temporary, but its references lead to nodes in the document's blocks,
            // so the pointer outlives the loop.
            return &value;
        }
    }
    return nullptr;
}

namespace {

Mark markOf(const yaml_mark_t& mark) {
    // libyaml counts lines and columns from 0.
    return {static_cast<int>(mark.line) + 1, static_cast<int>(mark.column) + 1};
}

// The place of a byte offset, for faults found before or outside the parser's own marks.
Mark markAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const auto lines = std::count(before.begin(), before.end(), '\n');
    const auto lineStart = before.rfind('\n');
    const std::size_t column =
        lineStart == std::string_view::npos ? offset : offset - lineStart - 1;
    return {static_cast<int>(lines) + 1, static_cast<int>(column) + 1};
}

// A plain scalar that stands for nothing: `~`, `null`, or no text at all.
bool isNullScalar(const yaml_event_t& event) {
    // Quoted text is not plain, so "null" or "" in quotes stays a scalar.
    if (!event.data.scalar.plain_implicit) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(event.data.scalar.value),
                                event.data.scalar.length);
    return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

std::string_view anchorOf(const unsigned char* anchor) {
    // The view points into the event and is good only until the next parse.
    return anchor != nullptr ? std::string_view(reinterpret_cast<const char*>(anchor))
                             : std::string_view();
}

// Owns one libyaml event until the next is parsed.
class Event {
public:
    Event() = default;
    ~Event() { clear(); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool parse(yaml_parser_t& parser) {
        clear();
        held_ = yaml_parser_parse(&parser, &event_) != 0;
        return held_;
    }
    const yaml_event_t& operator*() const { return event_; }
    const yaml_event_t* operator->() const { return &event_; }

private:
    void clear() {
        if (held_) {
            yaml_event_delete(&event_);
            held_ = false;
        }
    }

    yaml_event_t event_{};
    bool held_ = false;
};

// Owns the parser.
class Parser {
public:
    explicit Parser(std::string_view text) {
        yaml_parser_initialize(&parser_);
        // libyaml reads the text in place, so it must outlive the parser.
        yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size());
    }
    ~Parser() { yaml_parser_delete(&parser_); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    yaml_parser_t& get() { return parser_; }

private:
    yaml_parser_t parser_{};
};

ParseFault parserFault(const yaml_parser_t& parser, std::string_view text) {
    std::string message = parser.problem != nullptr ? parser.problem : "the file cannot be parsed";
    // A reader error, such as bad UTF-8, comes with a byte offset instead of a mark.
    if (parser.error == YAML_READER_ERROR) {
        return {markAt(text, parser.problem_offset), message};
    }
    if (parser.context != nullptr) {
        const Mark context = markOf(parser.context_mark);
        message += " (" + std::string(parser.context) + " that starts at line " +
                   std::to_string(context.line) + ", column " + std::to_string(context.column) +
                   ")";
    }
    return {markOf(parser.problem_mark), message};
}

} // namespace

// Builds a document from the parser's events: the children of the open collections wait on
// one stack and move into the document's storage, side by side, when their collection ends.
class DocumentBuilder {
public:
    explicit DocumentBuilder(Document& document) : document_(document) {}

    std::optional<ParseFault> build(yaml_parser_t& parser, std::string_view text) {
        Event event;
        bool hadDocument = false;
        for (;;) {
            if (!event.parse(parser)) {
                return parserFault(parser, text);
            }
            const Mark mark = markOf(event->start_mark);
            switch (event->type) {
            case YAML_STREAM_END_EVENT:
                // An empty file gets here with no document event, and the root stays the default
                // null node.
                return std::nullopt;
            case YAML_DOCUMENT_START_EVENT:
                if (hadDocument) {
                    return ParseFault{mark, "a second document; a file holds one"};
                }
                hadDocument = true;
                break;
            case YAML_SCALAR_EVENT: {
                Node node = at(isNullScalar(*event) ? Node::Type::Null : Node::Type::Scalar, mark);
                if (node.isScalar()) {
                    node.data_ = copyText(reinterpret_cast<const char*>(event->data.scalar.value),
                                          event->data.scalar.length);
                    node.size_ = static_cast<std::uint32_t>(event->data.scalar.length);
                }
                finish(node, anchorOf(event->data.scalar.anchor));
                break;
            }
            case YAML_ALIAS_EVENT:
                if (auto fault = alias(anchorOf(event->data.alias.anchor), mark)) {
                    return fault;
                }
                break;
            case YAML_SEQUENCE_START_EVENT:
            case YAML_MAPPING_START_EVENT: {
                // The open collections are the depth: with kMaxDepth already open, the next one is
                // refused, while scalars may still follow.
                if (open_.size() >= static_cast<std::size_t>(kMaxDepth)) {
                    return ParseFault{mark, "nested deeper than " + std::to_string(kMaxDepth) +
                                                " levels"};
                }
                const bool map = event->type == YAML_MAPPING_START_EVENT;
                const auto anchor = anchorOf(map ? event->data.mapping_start.anchor
                                                 : event->data.sequence_start.anchor);
                // pending_.size() marks where this collection's children will start. The anchor is
                // copied, as its view ends with the event.
                open_.push_back({at(map ? Node::Type::Map : Node::Type::Sequence, mark),
                                 pending_.size(), std::string(anchor)});
                break;
            }
            case YAML_SEQUENCE_END_EVENT:
            case YAML_MAPPING_END_EVENT: {
                // Popped first, so that finish() below gives the collection to its parent and not
                // to itself.
                Open done = std::move(open_.back());
                open_.pop_back();
                // For [a, [b, c]] the inner list opens with 1 node pending and ends with 3, so it
                // takes the last 2; they are cut off and the inner node itself is pushed, leaving
                // 2 for the outer list. A map's children alternate key and value, which is how
                // Node::pairs() reads them.
                const std::size_t count = pending_.size() - done.first;
                done.node.data_ = copyNodes(pending_.data() + done.first, count);
                done.node.size_ = static_cast<std::uint32_t>(count);
                pending_.resize(done.first);
                finish(done.node, done.anchor);
                break;
            }
            case YAML_STREAM_START_EVENT:
            case YAML_DOCUMENT_END_EVENT:
            case YAML_NO_EVENT:
                break;
            }
        }
    }

private:
    struct Open {
        Node node;
        std::size_t first; // its first child on the stack
        std::string anchor;
    };

    static Node at(Node::Type type, Mark mark) {
        Node node;
        node.type_ = type;
        node.line_ = static_cast<std::uint32_t>(mark.line);
        node.column_ = static_cast<std::uint32_t>(mark.column);
        return node;
    }

    // A complete node goes to its collection, or becomes the root.
    void finish(const Node& node, std::string_view anchor) {
        if (!anchor.empty()) {
            // An anchor used again replaces the earlier one for the aliases that follow; those
            // already resolved keep their copy.
            anchors_.insert_or_assign(std::string(anchor), node);
        }
        if (open_.empty()) {
            document_.root_ = node;
        } else {
            pending_.push_back(node);
        }
    }

    std::optional<ParseFault> alias(std::string_view name, Mark mark) {
        // Tested before the lookup: an anchor is stored only once its node is complete, so a
        // reused name could otherwise find an older node.
        const bool inside = std::any_of(open_.begin(), open_.end(),
                                        [name](const Open& o) { return o.anchor == name; });
        if (inside) {
            return ParseFault{mark, "the alias '*" + std::string(name) +
                                        "' is inside the node it names, which would contain "
                                        "itself"};
        }
        const auto it = anchors_.find(std::string(name));
        if (it == anchors_.end()) {
            return ParseFault{mark, "unknown alias '*" + std::string(name) + "'"};
        }
        // Only the handle is copied, so repeated aliases share one set of children, which keep the
        // places where they were written.
        Node copy = it->second;
        copy.line_ = static_cast<std::uint32_t>(mark.line);
        copy.column_ = static_cast<std::uint32_t>(mark.column);
        finish(copy, {});
        return std::nullopt;
    }

    const Node* copyNodes(const Node* from, std::size_t count) {
        return nodes_.copy(from, count, document_.nodes_);
    }
    const char* copyText(const char* from, std::size_t count) {
        return text_.copy(from, count, document_.text_);
    }

    // Hands out runs of T side by side from blocks of at least `kBlock`.
    template <class T, std::size_t kBlock> class Pool {
    public:
        const T* copy(const T* from, std::size_t count, std::vector<std::unique_ptr<T[]>>& blocks) {
            if (count == 0) {
                return nullptr;
            }
            if (left_ < count) {
                // A run has to be contiguous, so what is left of the old block is abandoned. With
                // 10 nodes left of 4096, a run of 25 starts a new block of 4096, and a run of 5000
                // gets a block of exactly 5000. Earlier blocks are never moved or resized, so
                // pointers into them stay valid.
                const std::size_t size = std::max(count, kBlock);
                blocks.push_back(std::unique_ptr<T[]>(new T[size])); // left uninitialised
                free_ = blocks.back().get();
                left_ = size;
            }
            T* to = free_;
            std::copy_n(from, count, to);
            free_ += count;
            left_ -= count;
            return to;
        }

    private:
        T* free_ = nullptr;
        std::size_t left_ = 0;
    };

    Document& document_;
    std::vector<Open> open_;
    std::vector<Node> pending_;
    std::unordered_map<std::string, Node> anchors_;
    Pool<Node, 4096> nodes_;
    Pool<char, 64 * 1024> text_;
};

std::variant<Document, ParseFault> parseDocument(std::string_view text) {
    if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
        const auto offset = static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
        return ParseFault{markAt(text, offset), "a NUL byte; a content file is text"};
    }
    Document document;
    Parser parser(text);
    if (auto fault = DocumentBuilder(document).build(parser.get(), text)) {
        return std::move(*fault);
    }
    // Moved out, not copied: the blocks keep their addresses, so the root still points to its
    // children.
    return document;
}

} // namespace scenedata
