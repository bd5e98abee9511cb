#pragma once

#include "model/BookmarkFileFormat.h"
#include "model/Entry.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"
#include "platform/SafeSave.h"
#include "platform/TextFile.h"

#include <string>
#include <string_view>
#include <vector>

// The pieces of a file, for a writer that follows a reader: an entry's line
// (a separator's too), a folder's lines up to its entries (its description
// before its list, as browsers write it), the end of a list, and the BOM and
// header of `format` with the top list's start; each line ended by `lineEnd`.
void writeEntryLine(pinbox::TextFileWriter& file, const Entry& entry, const ThemeColors& colors,
                    std::string_view lineEnd);
void writeFolderHead(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* folder,
                     std::string_view lineEnd);
void writeListEnd(pinbox::TextFileWriter& file, std::string_view lineEnd);
void writeDocumentHead(pinbox::TextFileWriter& file, const BookmarkFileFormat& format);

// Writes the folder block of `item` and of each of its following siblings,
// recursing into their subfolders. Nothing for a null item.
void writeFolders(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* item,
                  const ThemeColors& colors);

// Writes the entry lines of the folder `item`, head to tail.
void writeItems(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* item,
                const ThemeColors& colors);

// The entries and subfolder blocks of `folder`, each subfolder in its place
// among the entries.
void writeFolderContent(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* folder,
                        const ThemeColors& colors);

// The whole file for the model below `root`: the BOM and header of
// `format`, then the root's list. Entries whose colours differ from `colors`
// carry them in their comment line.
void writeBookmarkDocument(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* root,
                           const ThemeColors& colors,
                           const BookmarkFileFormat& format = BookmarkFileFormat{});

// The whole file in the encoding of `format`: what a save writes, and a
// recovery copy too (see RecoveryStore).
void writeBookmarkFileBody(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* root,
                           const ThemeColors& colors, const BookmarkFileFormat& format);

// Writes the model to `path` so that a failure leaves every file as it was.
// `save` says where the file replaced is kept (its backup path) and more.
// The file is written in the encoding of `format`, and its header declares
// that encoding where its META line named another.
pinbox::IoResult writeBookmarkFile(const std::string& path, const FolderTree& tree, Folder* root,
                                   const ThemeColors& colors, const pinbox::SaveOptions& save = {},
                                   const BookmarkFileFormat& format = BookmarkFileFormat{});

// A piece of a bookmark file as browsers put one on the clipboard: one list
// holding the block of `folder` (when given), then the lines of `entries`,
// each as a whole file has it. Empty when it could not be made.
std::string bookmarkFragment(const FolderTree& tree, Folder* folder,
                             const std::vector<const Entry*>& entries, const ThemeColors& colors);

// Where the file that a save to `target` replaces is kept: the target with
// everything from the last "." of its file name replaced by ".bak", or with
// ".bak" appended when the file name has no ".". Empty when the name would be
// the target itself.
std::string backupPathFor(const std::string& target);
