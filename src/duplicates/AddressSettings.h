#pragma once

#include "duplicates/AddressNormaliser.h"

#include <string>

// The address options as the settings file keeps them: section "Duplicates",
// one key an option, 1 for on. A missing key counts as off.
AddressOptions readAddressOptions(const std::string& settingsFile);
// False when a key could not be written.
[[nodiscard]] bool writeAddressOptions(const AddressOptions& options,
                                       const std::string& settingsFile);
