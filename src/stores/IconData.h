#pragma once

#include <string>
#include <string_view>

namespace pinbox::stores {

// An icon's bytes as the data address a bookmark file's ICON attribute
// holds: "data:" + the image type its bytes show + ";base64," + the bytes.
std::string iconDataAddress(std::string_view bytes);

// The image type of the bytes (PNG unless they show another).
std::string_view imageType(std::string_view bytes);

void appendBase64(std::string& out, std::string_view bytes);

} // namespace pinbox::stores
