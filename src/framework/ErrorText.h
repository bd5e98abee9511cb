#pragma once

#include "platform/IoResult.h"

#include <QString>

#include <string>

// Why a file operation failed, in the user's language; the system's own
// text of an error stays as the system gives it.
QString errorText(const pinbox::IoResult& failure);
// The file's path on one line and why it failed on the next, as the error
// boxes show it.
QString fileErrorText(const std::string& path, const pinbox::IoResult& failure);
