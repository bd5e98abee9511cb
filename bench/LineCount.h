#pragma once

#include <string>
#include <vector>

// Lines in the file, counted with memchr: the yardstick of reading; -1 on an
// error. The buffer is the caller's so that only reading and scanning are
// timed.
long long countLines(const std::string& path, std::vector<char>& buffer);
