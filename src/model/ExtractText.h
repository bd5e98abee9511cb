#pragma once

#include <optional>
#include <string>
#include <string_view>

// Cuts the text between the first `start` marker of `source` and the first
// `end` marker after it (or, when there is none, the first `altEnd` marker
// after it) into `destination`, and gives the rest of the source after the
// marker found. Gives nothing, with `destination` empty, when there is no
// source or a marker is missing.
std::optional<std::string_view> extractText(std::string& destination,
                                            std::optional<std::string_view> source,
                                            std::string_view start, std::string_view end,
                                            std::optional<std::string_view> altEnd = std::nullopt);

// The same test without copying: the text between the markers as a view.
std::optional<std::string_view> findBetween(std::string_view source, std::string_view start,
                                            std::string_view end, std::string_view* rest);
