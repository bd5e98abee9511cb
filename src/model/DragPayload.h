#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text a drag of list rows carries: the rows' numbers as given (the list
// gives them ascending), each written in decimal and followed by a comma, so
// rows 1, 4 and 7 make "1,4,7,". No Qt here: the format is plain text.
std::string makeDragPayload(const std::vector<int>& rows);

// The row numbers of a payload, in their order. The text ends at a NUL;
// empty pieces and pieces that are not a whole decimal number are skipped.
std::vector<long> parseDragPayload(std::string_view text);
