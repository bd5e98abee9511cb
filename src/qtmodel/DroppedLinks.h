#pragma once

#include "framework/DropData.h"

#include <memory>
#include <vector>

class Entry;

// The entries a drop of files and links makes: one for each that is taken,
// dated as made now. Both panes' models make them so.
std::vector<std::unique_ptr<Entry>> entriesFromDrop(const std::vector<DroppedEntry>& dropped);
