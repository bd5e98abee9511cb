#include "duplicates/AddressSettings.h"

#include "platform/PrivateProfile.h"

namespace {

constexpr const char* kSection = "Duplicates";

} // namespace

AddressOptions readAddressOptions(const std::string& settingsFile) {
    AddressOptions options;
    for (const AddressOptionName& key : kAddressOptionNames) {
        options.*key.option = privateProfileInt(kSection, key.settingsKey, 0, settingsFile) != 0;
    }
    return options;
}

bool writeAddressOptions(const AddressOptions& options, const std::string& settingsFile) {
    bool written = true;
    for (const AddressOptionName& key : kAddressOptionNames) {
        written = writePrivateProfileString(kSection, key.settingsKey,
                                            options.*key.option ? "1" : "0", settingsFile) &&
                  written;
    }
    return written;
}
