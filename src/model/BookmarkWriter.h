#pragma once

#include "model/BookmarkFileFormat.h"
#include "model/BookmarkItem.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"
#include "platform/TextFile.h"

#include <string>
#include <vector>

// Writes the folder block of `item` and of each of its following siblings,
// recursing into their subfolders. Nothing for a null item.
void WriteFolders(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* item,
                  const SysColors& colors);

// Writes the entry lines of the folder `item`, head to tail.
void WriteItems(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* item,
                const SysColors& colors);

// The entries and subfolder blocks of `folder`, each subfolder in its place
// among the entries.
void WriteFolderContent(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* folder,
                        const SysColors& colors);

// The whole file for the model below `root`: the BOM and header of
// `format`, then the root's list. Entries whose colours differ from `colors`
// carry them in their comment line.
void WriteBookmarkDocument(pinbox::TextFileWriter& file, const FolderTree& tree, CTreeItem* root,
                           const SysColors& colors,
                           const BookmarkFileFormat& format = BookmarkFileFormat{});

// Writes the model to `path` so that a failure leaves every file as it was.
// With a non-empty `backupPath` the file replaced is kept under that name.
// The file is written in the encoding of `format`.
pinbox::IoResult WriteBookmarkFile(const std::string& path, const FolderTree& tree, CTreeItem* root,
                                   const SysColors& colors, const std::string& backupPath = {},
                                   const BookmarkFileFormat& format = BookmarkFileFormat{});

// A piece of a bookmark file as browsers put one on the clipboard: one list
// holding the block of `folder` (when given), then the lines of `entries`,
// each as a whole file has it. Empty when it could not be made.
std::string BookmarkFragment(const FolderTree& tree, CTreeItem* folder,
                             const std::vector<const CBookmarkItem*>& entries,
                             const SysColors& colors);

// Where the file that a save to `target` replaces is kept: the target with
// everything from the last "." of its file name replaced by ".bak", or with
// ".bak" appended when the file name has no ".". Empty when the name would be
// the target itself.
std::string BackupPathFor(const std::string& target);
