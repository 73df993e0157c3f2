/*
 * Lays out help listings and answers mistyped names for the command tables. helpLines() works in
 * two passes, one to measure and one to pad. unknownName() builds the error text and asks
 * nearestName() for a suggestion, which scores each candidate with editDistance(). No state is
 * kept between calls.
 */
#include "app/console/CommandTable.hpp"

namespace app {

std::vector<std::string>
helpLines(std::span<const std::pair<std::string_view, std::string_view>> rows) {
    std::size_t width = 0;
    for (const auto& [usage, help] : rows) {
        width = std::max(width, usage.size());
    }
    std::vector<std::string> lines;
    for (const auto& [usage, help] : rows) {
        std::string line = "  " + std::string(usage);
        // width is the longest usage, so the subtraction cannot wrap below zero; the longest row
        // gets exactly two spaces.
        line.append(width - usage.size() + 2, ' ');
        lines.push_back(line + std::string(help));
    }
    return lines;
}

namespace {

// Optimal string alignment distance: insertions, deletions, substitutions and swaps of
// neighbours.
std::size_t editDistance(std::string_view a, std::string_view b) {
    const std::size_t w = b.size() + 1;
    // The whole table is kept, not just the previous row, because a swap looks two rows back.
    std::vector<std::size_t> d((a.size() + 1) * w);
    for (std::size_t i = 0; i <= a.size(); ++i) {
        for (std::size_t j = 0; j <= b.size(); ++j) {
            if (i == 0 || j == 0) {
                d[i * w + j] = i + j;
                continue;
            }
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            std::size_t best = std::min(
                {d[(i - 1) * w + j] + 1, d[i * w + j - 1] + 1, d[(i - 1) * w + j - 1] + cost});
            // For "ad" against "da" this finds one swap (distance 1) where two substitutions would
            // cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                best = std::min(best, d[(i - 2) * w + j - 2] + 1);
            }
            d[i * w + j] = best;
        }
    }
    return d.back();
}

} // namespace

std::optional<std::string_view> nearestName(std::string_view word,
                                            std::span<const std::string_view> names) {
    // Integer division: five letters allow one edit, six allow two.
    const std::size_t allowed = std::max<std::size_t>(1, word.size() / 3);
    std::optional<std::string_view> best;
    std::size_t bestDistance = allowed + 1;
    for (const std::string_view name : names) {
        const std::size_t d = editDistance(word, name);
        // Strictly less, so on a tie the earlier name wins.
        if (d < bestDistance) {
            best = name;
            bestDistance = d;
        }
    }
    return best;
}

std::string unknownName(std::string_view what, std::string_view word,
                        std::span<const std::string_view> names) {
    std::string out = "unknown " + std::string(what) + " '" + std::string(word) + "'";
    if (const auto near = nearestName(word, names)) {
        out += "; did you mean '" + std::string(*near) + "'?";
    }
    return out;
}

} // namespace app
