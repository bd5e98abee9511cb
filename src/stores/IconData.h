#pragma once

#include <string>
#include <string_view>

namespace pinbox::stores {

// An icon's bytes as the data address a bookmark file's ICON attribute
// holds: "data:" + the image type its bytes show + ";base64," + the bytes.
std::string IconDataAddress(std::string_view bytes);

// The image type of the bytes (PNG unless they show another).
std::string_view ImageType(std::string_view bytes);

void AppendBase64(std::string& out, std::string_view bytes);

} // namespace pinbox::stores
