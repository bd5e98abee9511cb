/*
 * Takes a leading "%foreground#background" pair of decimal colours off a text, leaving the view at
 * what follows.
 */
#include "model/ColourPrefix.h"

#include <cstdint>

namespace {

bool takeColour(std::string_view& text, PackedColor& colour) {
    std::uint64_t value = 0;
    std::size_t i = 0;
    // Stops after ten digits, so the sum cannot overflow 64 bits and further digits stay text:
    // "00000000057" gives 5 and leaves "7".
    for (; i < text.size() && i < 10 && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<std::uint64_t>(text[i] - '0');
    }
    if (i == 0 || value > 0xFFFFFFFFu) {
        return false;
    }
    colour = static_cast<PackedColor>(value);
    text.remove_prefix(i);
    return true;
}

} // namespace

bool takeColourPrefix(std::string_view& text, PackedColor& foreground, PackedColor& background) {
    // Parsed on copies: a prefix that fails halfway, like "%12#x", changes neither text nor
    // colours.
    std::string_view rest = text;
    PackedColor first = 0;
    PackedColor second = 0;
    if (rest.empty() || rest.front() != '%') {
        return false;
    }
    rest.remove_prefix(1);
    if (!takeColour(rest, first) || rest.empty() || rest.front() != '#') {
        return false;
    }
    rest.remove_prefix(1);
    if (!takeColour(rest, second)) {
        return false;
    }
    foreground = first;
    background = second;
    text = rest;
    return true;
}
