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
    void addBookmark(std::string_view id, std::string_view name, std::string_view url);
    void addFolder(std::string_view id, std::string_view name);
    std::string hex();

private:
    // Hashes the whole blocks gathered so far once there are enough of them.
    void flush(bool whole);
    void hashBlocks(const unsigned char* data, std::size_t blocks);

    unsigned m_state[4];
    unsigned long long m_length = 0;
    // The bytes not hashed yet: gathered, so that small pieces cost a copy
    // and no call each.
    std::string m_pending;
};

// `utf8` as UTF-16 code units in little-endian bytes, appended to `out`; a
// byte that starts or continues no sequence becomes U+FFFD.
void appendUtf16(std::string& out, std::string_view utf8);

} // namespace pinbox::stores
