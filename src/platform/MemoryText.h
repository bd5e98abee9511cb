#pragma once

#include "platform/IoResult.h"
#include "platform/TextFile.h"

#include <functional>
#include <string>

namespace pinbox {

// What `write` puts out through a TextFileWriter, collected in memory (line
// ends as a file gets them) into `out`; the reason when that failed.
IoResult writeToMemory(const std::function<void(TextFileWriter&)>& write, std::string& out);

} // namespace pinbox
