#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"
#include "platform/SafeSave.h"

#include <string>

// What RewriteBookmarkFile did: the outcome of reading the input and, once
// that succeeded, of writing the output.
struct RewriteResult {
    pinbox::IoResult read;
    pinbox::IoResult written;
};

// Reads the bookmark file at `in` into `tree` below `root` and writes it to
// `out`, as ReadBookmarkFile and WriteBookmarkFile one after the other
// would, byte for byte. The output is written while the input is still read,
// each folder and entry as soon as it is read, so that the disk works while
// the reader does. A file whose entries do not come in the order they are
// written (a list that goes on after a deeper one ended) is written again
// from the model once read. Nothing is written when the input cannot be read.
RewriteResult rewriteBookmarkFile(const std::string& in, const std::string& out, FolderTree& tree,
                                  Folder* root, const ThemeColors& colors,
                                  const pinbox::SaveOptions& save = {});
