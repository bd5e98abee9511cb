#pragma once

#include <string>
#include <string_view>

namespace pinbox::stores {

// An icon's bytes as a bookmark file's ICON attribute holds them: "data:" +
// the image type its bytes show + ";base64," + the bytes in base64.

// The image type of the bytes (PNG unless they show another).
std::string_view imageType(std::string_view bytes);

void appendBase64(std::string& out, std::string_view bytes);
// The base64 of `bytes` written at `out`, which has room for
// base64Size(bytes.size()); returns the end.
char* writeBase64(char* out, std::string_view bytes);
constexpr std::size_t base64Size(std::size_t bytes) {
    return (bytes + 2) / 3 * 4;
}

} // namespace pinbox::stores
