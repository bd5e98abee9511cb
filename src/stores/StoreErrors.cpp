#include "stores/StoreErrors.h"

namespace pinbox::stores {

IoResult storeFailure(const char* cause, const std::string& detail) {
    IoResult result =
        IoResult::failure(detail.empty() ? cause : std::string(cause) + " (" + detail + ")");
    result.cause = cause;
    return result;
}

} // namespace pinbox::stores
