#pragma once

#include <cstddef>

namespace pinbox {

// How many cores this process may run on (at least 1).
std::size_t usableCores();

} // namespace pinbox
