/*
 * Reads and writes the address options by walking kAddressOptionNames, so an option added to that
 * table is covered in both directions.
 */
#include "duplicates/AddressSettings.h"

#include "platform/IniFile.h"

namespace {

constexpr const char* kSection = "Duplicates";

} // namespace

AddressOptions readAddressOptions(const std::string& settingsFile) {
    AddressOptions options;
    for (const AddressOptionName& key : kAddressOptionNames) {
        options.*key.option = readIniInt(kSection, key.settingsKey, 0, settingsFile) != 0;
    }
    return options;
}

bool writeAddressOptions(const AddressOptions& options, const std::string& settingsFile) {
    bool written = true;
    for (const AddressOptionName& key : kAddressOptionNames) {
        // The write stands before "&&" so that it still runs for each key after an earlier one has
        // failed.
        written = writeIniString(kSection, key.settingsKey, options.*key.option ? "1" : "0",
                                 settingsFile) &&
                  written;
    }
    return written;
}
