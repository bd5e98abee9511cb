/*
 * Stores an integer setting as its decimal text, such as 42 as "42".
 */
#include "document/PaneContext.h"

#include "platform/PrivateProfile.h"

bool WritePrivateProfileInt(const char* section, const char* key, int value,
                            const std::string& file) {
    return writePrivateProfileString(section, key, std::to_string(value), file);
}
