#pragma once

#include <cstdint>
#include <string>

// What a generated export holds.
struct GeneratedFile {
    std::uint64_t bytes = 0;
    int bookmarks = 0;
    int folders = 0;
};

// Writes a bookmark export shaped like Firefox's (header lines, nested
// folders of about 100 bookmarks, inline icons on about a third of them, UTF-8
// titles, some descriptions, LF line ends) with exactly `bookmarks` bookmarks.
// An inline icon holds 300 to `maxIconBytes` bytes of base64 (at least 300).
// The same arguments always give the same bytes. Throws std::runtime_error
// when the file cannot be written.
GeneratedFile generateFirefoxFile(const std::string& path, int bookmarks,
                                  std::uint64_t seed = 20240601, int maxIconBytes = 4000);

// The same, but every address is unique except those of `duplicates` of the
// bookmarks, spread through the file, each of which repeats the address of
// an earlier one as another browser might write it (a capital host, the
// default port, a fragment, a trailing "/"), with a title, dates, icon and
// tags of its own. So the file holds exactly `duplicates` bookmarks more than
// addresses, however they are compared.
GeneratedFile generateFirefoxFileWithDuplicates(const std::string& path, int bookmarks,
                                                int duplicates, std::uint64_t seed = 20240601,
                                                int maxIconBytes = 4000);
