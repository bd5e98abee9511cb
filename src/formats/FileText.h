#pragma once

#include "platform/IoResult.h"
#include "platform/TextFile.h"

#include <string>
#include <string_view>

// Reads the whole file at `path` and hands its bytes to `read`, which gives
// the result; a file that cannot be read gives why.
template <typename Read> pinbox::IoResult readWholeFile(const std::string& path, Read read) {
    pinbox::TextFileReader file;
    if (pinbox::IoResult opened = file.open(path); !opened) {
        return opened;
    }
    std::string_view bytes;
    if (!file.readAll(bytes)) {
        return file.Status();
    }
    return read(bytes);
}
