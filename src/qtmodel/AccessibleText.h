#pragma once

#include "model/Entry.h"

#include <QString>

// What assistive technology hears of a row besides its title: its text and
// background colours where they differ from `defaults`, a comment, or that
// it is a separator. Empty for a plain row.
QString describeEntry(const Entry& entry, const ThemeColors& defaults);
// The common name of a colour, or its value as "#RRGGBB".
QString colourName(PackedColor colour);
// A folder's level in the tree (the root's is 1) and how many bookmarks it
// holds itself.
QString describeFolder(int level, int bookmarks);
