#include "duplicates/AddressSettings.h"

#include "platform/PrivateProfile.h"

namespace {

constexpr const char* kSection = "Duplicates";

struct Key {
    const char* name;
    bool AddressOptions::*flag;
};

constexpr Key kKeys[] = {
    {"SameScheme", &AddressOptions::sameScheme},
    {"IgnoreWww", &AddressOptions::ignoreWww},
    {"AnyQueryOrder", &AddressOptions::anyQueryOrder},
    {"IgnoreTracking", &AddressOptions::ignoreTracking},
    {"IgnoreIndexPage", &AddressOptions::ignoreIndexPage},
};

} // namespace

AddressOptions readAddressOptions(const std::string& settingsFile) {
    AddressOptions options;
    for (const Key& key : kKeys) {
        options.*key.flag = privateProfileInt(kSection, key.name, 0, settingsFile) != 0;
    }
    return options;
}

bool writeAddressOptions(const AddressOptions& options, const std::string& settingsFile) {
    bool written = true;
    for (const Key& key : kKeys) {
        written = writePrivateProfileString(kSection, key.name, options.*key.flag ? "1" : "0",
                                            settingsFile) &&
                  written;
    }
    return written;
}
