#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

/// One name of a value of the enumeration `E`.
template <class E> struct EnumName {
    E value;
    std::string_view name;
};

/// The names of an enumeration's values: one table from which both a value's name and a
/// name's value come, so that the two cannot drift apart. A value may be listed more than once
/// (a name and its aliases); its name is the first one listed. Made by `enumNames`; usable in
/// constant expressions.
template <class E, std::size_t N> class EnumNames {
public:
    constexpr EnumNames(const std::array<EnumName<E>, N>& entries, std::string_view fallback)
        : entries_(entries), fallback_(fallback) {}

    /// The first name listed for `value`; the fallback for a value the table does not list (a
    /// number cast to the enumeration).
    constexpr std::string_view name(E value) const {
        for (const EnumName<E>& e : entries_) {
            if (e.value == value) {
                return e.name;
            }
        }
        return fallback_;
    }

    /// The value listed with exactly this name; nothing for any other text.
    constexpr std::optional<E> parse(std::string_view name) const {
        return find([name](std::string_view listed) { return listed == name; });
    }

    /// As `parse`, with the ASCII letters of either case alike ("Android" is "android").
    constexpr std::optional<E> parseAnyCase(std::string_view name) const {
        return find([name](std::string_view listed) { return sameLetters(listed, name); });
    }

    /// Every name with its value, in the order listed (aliases too).
    constexpr const std::array<EnumName<E>, N>& entries() const { return entries_; }

private:
    template <class Matches> constexpr std::optional<E> find(Matches matches) const {
        for (const EnumName<E>& e : entries_) {
            if (matches(e.name)) {
                return e.value;
            }
        }
        return std::nullopt;
    }

    static constexpr char lower(char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    static constexpr bool sameLetters(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (lower(a[i]) != lower(b[i])) {
                return false;
            }
        }
        return true;
    }

    std::array<EnumName<E>, N> entries_;
    std::string_view fallback_;
};

/// The table of `E`'s names, written as a list: enumNames<Colour>({{Colour::Red, "red"}, ...},
/// "red"). `fallback` is the name of a value the list leaves out.
template <class E, std::size_t N>
constexpr EnumNames<E, N> enumNames(const EnumName<E> (&entries)[N], std::string_view fallback) {
    return {std::to_array(entries), fallback};
}

} // namespace engine
