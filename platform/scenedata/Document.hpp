#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace scenedata {

/// A place in a file: line and column count from 1; line 0 is no place.
struct Mark {
    int line = 0;
    int column = 0;
};

/// One node of a parsed YAML document: null, a scalar, a sequence or a map, with its place.
/// A node is a small handle into its Document, which must outlive it; copying it copies the
/// handle. An alias is a copy of the node it names, at the alias's own place.
class Node {
public:
    enum class Type : std::uint8_t { Null, Scalar, Sequence, Map };

    /// One key of a map with its value.
    struct Pair {
        const Node& key;
        const Node& value;
    };
    /// The pairs of a map in file order.
    class Pairs {
    public:
        class iterator {
        public:
            using difference_type = std::ptrdiff_t;
            using value_type = Pair;
            iterator() = default;
            explicit iterator(const Node* at) : at_(at) {}
            Pair operator*() const { return {at_[0], at_[1]}; }
            iterator& operator++() {
                at_ += 2;
                return *this;
            }
            iterator operator++(int) {
                iterator old = *this;
                ++*this;
                return old;
            }
            bool operator==(const iterator&) const = default;

        private:
            const Node* at_ = nullptr;
        };
        Pairs(const Node* begin, std::size_t pairs) : begin_(begin), pairs_(pairs) {}
        iterator begin() const { return iterator(begin_); }
        iterator end() const { return iterator(begin_ + 2 * pairs_); }
        std::size_t size() const { return pairs_; }

    private:
        const Node* begin_;
        std::size_t pairs_;
    };

    /// A null node with no place (a key that a map does not have).
    Node() = default;

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isScalar() const { return type_ == Type::Scalar; }
    bool isSequence() const { return type_ == Type::Sequence; }
    bool isMap() const { return type_ == Type::Map; }
    Mark mark() const { return {static_cast<int>(line_), static_cast<int>(column_)}; }

    /// A scalar's text; empty for any other node.
    std::string_view scalar() const {
        return isScalar() ? std::string_view(static_cast<const char*>(data_), size_)
                          : std::string_view();
    }
    /// Items of a sequence, pairs of a map; 0 for any other node.
    std::size_t size() const { return isScalar() ? 0 : isMap() ? size_ / 2 : size_; }
    /// The items of a sequence; none for any other node.
    std::span<const Node> items() const {
        return isSequence() ? std::span<const Node>(children(), size_) : std::span<const Node>();
    }
    /// The pairs of a map; none for any other node.
    Pairs pairs() const { return isMap() ? Pairs(children(), size_ / 2) : Pairs(nullptr, 0); }
    /// The value of the first key of a map with this text; null when there is none.
    const Node* find(std::string_view key) const;

private:
    friend class DocumentBuilder;

    const Node* children() const { return static_cast<const Node*>(data_); }

    const void* data_ = nullptr; // a scalar's characters or a collection's children
    std::uint32_t size_ = 0;     // characters, or children (two per pair of a map)
    std::uint32_t line_ = 0;
    std::uint32_t column_ = 0;
    Type type_ = Type::Null;
};

/// A parsed YAML file: the root node of its one document (null for an empty file), and the
/// storage that its nodes point into.
class Document {
public:
    const Node& root() const { return root_; }

private:
    friend class DocumentBuilder;

    Node root_;
    std::vector<std::unique_ptr<Node[]>> nodes_;
    std::vector<std::unique_ptr<char[]>> text_;
};

/// Why a file could not be parsed, and where.
struct ParseFault {
    Mark mark;
    std::string message;
};

/// How deep collections may nest in a document.
inline constexpr int kMaxDepth = 256;

/// Parses one YAML document (YAML 1.1/1.2 syntax, UTF-8). Refused, with the place: bad syntax,
/// a NUL byte, a second document, an alias of an anchor not yet complete (it would contain
/// itself) or unknown, and nesting deeper than kMaxDepth.
std::variant<Document, ParseFault> parseDocument(std::string_view text);

} // namespace scenedata
