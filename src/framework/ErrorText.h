#pragma once

#include "platform/IoResult.h"

#include <QString>

#include <string>

// Why a file operation failed, in the user's language; the system's own
// text of an error stays as the system gives it.
QString errorText(const pinbox::IoResult& failure);
// What the user should still hear of a success (a save that kept no
// backup), in the user's language; empty when there is nothing.
QString warningText(const pinbox::IoResult& saved);
// The file's path on one line and why it failed on the next, as the error
// boxes show it.
QString fileErrorText(const std::string& path, const pinbox::IoResult& failure);
