#pragma once

#include <QUrl>

#include <functional>
#include <string>

// Hands an address or a file's path to the desktop, which opens it with the
// program the user chose for it. A path goes as a local file, anything else
// as a URL; the text never becomes part of a command line. An empty text does
// nothing; failures stay silent.
void openWithShell(const std::string& text);

// What OpenWithShell would hand to the desktop; invalid for an empty text.
QUrl shellUrlFor(const std::string& text);
