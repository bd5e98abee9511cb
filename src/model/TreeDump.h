#pragma once

#include "model/FolderTree.h"

#include <functional>
#include <string>
#include <string_view>

// The tree below `root` as text a person can read, one line per folder or
// entry, indented two spaces per level:
//   + "folder name" @ADD_DATE="1" // "folder comment"
//   - "title" <address> text=0 back=16777215 @ICON="data:..." // "comment"
// Each "@" is an attribute kept from the file, as name=value (a name alone
// when it has none). Subfolders stand among the entries where the file has
// them.
//   = separator text=0 back=16777215 // "Separator"
// Texts are quoted with C escapes for quotes, backslashes and control bytes,
// so a comment with line breaks stays on one line. With `showDecoded`, a
// text that holds character references is followed by what the window shows
// of it: "A &amp; B" (shown "A & B").
std::string dumpTree(const FolderTree& tree, Folder* root, bool showDecoded = false);

// Takes the dump a piece at a time.
using DumpSink = std::function<void(std::string_view)>;

// The same dump handed to `sink` in pieces of whole lines as it is made, so
// that the dump of a large tree is never all in memory.
void dumpTree(const FolderTree& tree, Folder* root, bool showDecoded, const DumpSink& sink);
