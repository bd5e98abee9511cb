/*
 * Finds text between two markers, as a view or as a copy with a second choice of end marker. The
 * views returned point into the source's bytes and last no longer than those.
 */
#include "model/ExtractText.h"

std::optional<std::string_view> findBetween(std::string_view source, std::string_view start,
                                            std::string_view end, std::string_view* rest) {
    std::size_t from = source.find(start);
    if (from == std::string_view::npos) {
        return std::nullopt;
    }
    // In "a[b]c" with "[" and "]", from becomes 2 and to is 3, giving "b" with "c" as the rest.
    from += start.size();
    std::size_t to = source.find(end, from);
    if (to == std::string_view::npos) {
        return std::nullopt;
    }
    if (rest != nullptr) {
        *rest = source.substr(to + end.size());
    }
    return source.substr(from, to - from);
}

std::optional<std::string_view> extractText(std::string& destination,
                                            std::optional<std::string_view> source,
                                            std::string_view start, std::string_view end,
                                            std::optional<std::string_view> altEnd) {
    // Cleared before the source is read, so the source must not be a view of this string.
    destination.clear();
    if (!source) {
        return std::nullopt;
    }
    std::string_view rest;
    std::optional<std::string_view> found = findBetween(*source, start, end, &rest);
    // The second marker counts only when the first search fails, even if it stands earlier in the
    // source.
    if (!found && altEnd) {
        found = findBetween(*source, start, *altEnd, &rest);
    }
    if (!found) {
        return std::nullopt;
    }
    destination.assign(found->data(), found->size());
    return rest;
}
