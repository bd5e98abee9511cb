#pragma once

#include <string>
#include <string_view>

namespace pinbox::stores {

// The checksum Chromium keeps in its Bookmarks file: the MD5 of each node's
// id, its name as UTF-16 (little-endian), its type ("url" or "folder") and a
// bookmark's address, node after node in the file's order, bookmarks bar,
// other and mobile bookmarks; as 32 lower-case hex digits.
class ChromiumChecksum {
public:
    ChromiumChecksum();
    void AddBookmark(std::string_view id, std::string_view name, std::string_view url);
    void AddFolder(std::string_view id, std::string_view name);
    std::string Hex();

private:
    void Update(std::string_view bytes);
    void Block(const unsigned char* block);

    unsigned m_state[4];
    unsigned long long m_length = 0;
    unsigned char m_buffer[64];
    std::size_t m_used = 0;
    std::string m_utf16;
};

// `utf8` as UTF-16 code units in little-endian bytes, appended to `out`; a
// byte that starts or continues no sequence becomes U+FFFD.
void appendUtf16(std::string& out, std::string_view utf8);

} // namespace pinbox::stores
