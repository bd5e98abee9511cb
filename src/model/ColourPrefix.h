#pragma once

#include "model/Entry.h"

#include <string_view>

// The colours at the start of a bookmark's description line, in the one form
// the writer puts there: "%", the text colour, "#", the background colour,
// each 1 to 10 decimal digits that fit 32 bits. The background takes at most
// 10 digits, so a comment that begins with a digit can follow a background
// written with 10. Takes the prefix off `text`; false, with nothing changed,
// for any other text.
bool takeColourPrefix(std::string_view& text, PackedColor& foreground, PackedColor& background);
