#include "platform/IoResult.h"

#include <cstring>

namespace pinbox {

IoResult IoResult::FromErrno(const char* doing, int error) {
    return Failure(std::string(doing) + ": " + std::strerror(error));
}

} // namespace pinbox
