#pragma once

#include <string>

// What a bookmark file holds besides its entries, kept from reading it to
// writing it back.
struct BookmarkFileFormat {
    std::string header;
    bool bom = false;
    std::string encoding = "UTF-8";
};
