#pragma once

#include "document/EntryFields.h"
#include "model/Entry.h"
#include "model/FolderTree.h"

#include <QUndoCommand>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class FolderContents;
class BookmarkDocument;

// The changes of the bookmarks, one command each, as the document's undo
// stack keeps them. A command owns what it took out of the tree until it puts
// it back or is dropped; what it put in, the tree owns. Each undo, and each
// redo after an undo, asks the panes to show what it touched.

// Shows what a command touched on every run but its first.
class RevealingCommand : public QUndoCommand {
public:
    RevealingCommand(BookmarkDocument& doc, const QString& name);

protected:
    // True on the first redo, which is the change itself.
    bool firstRun() { return !std::exchange(m_ran, true); }
    void reveal(FolderContents* folder, const std::vector<Entry*>& entries = {});
    void reveal(Folder* folder);

    BookmarkDocument& m_doc;

private:
    bool m_ran = false;
};

// New entries linked into a folder before one of its entries (or at the end):
// a new bookmark or separator, a page from the browser, dropped files, copies.
class InsertEntriesCommand : public RevealingCommand {
public:
    InsertEntriesCommand(BookmarkDocument& doc, const QString& name, FolderContents* folder,
                         std::vector<std::unique_ptr<Entry>> entries, Entry* before);
    void redo() override;
    void undo() override;

private:
    FolderContents* m_folder;
    Entry* m_before;
    std::vector<Entry*> m_entries;
    std::vector<std::unique_ptr<Entry>> m_owned; // while undone
};

// Entries taken out of a folder: deleted, or moved to the end of another
// folder, in the order given, when `target` is set. They leave together and
// come back a run of neighbours at a time, so that thousands of rows cost
// about what showing them does.
class RemoveEntriesCommand : public RevealingCommand {
public:
    RemoveEntriesCommand(BookmarkDocument& doc, const QString& name, FolderContents* folder,
                         std::vector<Entry*> entries, FolderContents* target = nullptr);
    void redo() override;
    void undo() override;

private:
    // Entries that stood together in the folder: `count` of m_inOrder from
    // `first`, and the entry that followed them (null: the folder's end).
    struct Run {
        std::size_t first;
        std::size_t count;
        Entry* next;
    };

    FolderContents* m_folder;
    FolderContents* m_target;
    std::vector<Entry*> m_entries;               // as given
    std::vector<Entry*> m_inOrder;               // as they stood in the folder
    std::vector<Run> m_runs;                     // of m_inOrder, in the folder's order
    std::vector<std::unique_ptr<Entry>> m_owned; // deleted ones while done, as m_inOrder
    std::vector<std::size_t> m_places;           // of the folder's subfolders, before
};

// One entry moved inside its folder to just before another. Undo and redo
// show `shown` (the entry itself when empty): a run of rows moved by moving
// its neighbour past it is shown as the run.
class MoveEntryCommand : public RevealingCommand {
public:
    MoveEntryCommand(BookmarkDocument& doc, FolderContents* folder, Entry* entry, Entry* before,
                     std::vector<Entry*> shown = {});
    void redo() override;
    void undo() override;

private:
    FolderContents* m_folder;
    Entry* m_entry;
    Entry* m_before;
    Entry* m_oldNext = nullptr;
    std::vector<Entry*> m_shown;
    std::vector<std::size_t> m_places; // of the folder's subfolders, before
};

class EditEntryCommand : public RevealingCommand {
public:
    EditEntryCommand(BookmarkDocument& doc, const QString& name, FolderContents* folder,
                     Entry* entry, EntryFields fields);
    void redo() override;
    void undo() override;

private:
    void swap();

    FolderContents* m_folder;
    Entry* m_entry;
    EntryFields m_fields; // the ones not in the entry now
};

// A new empty folder, last under its parent.
class NewFolderCommand : public RevealingCommand {
public:
    NewFolderCommand(BookmarkDocument& doc, Folder* parent, const std::string& name);
    void redo() override;
    void undo() override;
    Folder* folder() const { return m_folder; }

private:
    Folder* m_parent;
    std::string m_name;
    Folder* m_folder = nullptr;
    DetachedFolder m_owned; // while undone
};

// A folder with everything below it taken out of the tree: deleted, or put
// last under `target` when one is given.
class RemoveFolderCommand : public RevealingCommand {
public:
    RemoveFolderCommand(BookmarkDocument& doc, const QString& name, Folder* folder,
                        Folder* target = nullptr);
    void redo() override;
    void undo() override;

private:
    Folder* m_folder;
    Folder* m_target;
    Folder* m_parent = nullptr;
    int m_row = 0;
    std::size_t m_place = 0; // among the parent's entries, while moved
    DetachedFolder m_owned;  // deleted while done
};

// A folder from outside the tree (a pasted copy) put last under a parent,
// after the parent's entries in the file.
class InsertFolderCommand : public RevealingCommand {
public:
    InsertFolderCommand(BookmarkDocument& doc, const QString& name, Folder* parent,
                        DetachedFolder folder);
    void redo() override;
    void undo() override;
    Folder* folder() const { return m_folder; }

private:
    Folder* m_parent;
    Folder* m_folder;
    DetachedFolder m_owned; // while undone
};

class RenameFolderCommand : public RevealingCommand {
public:
    RenameFolderCommand(BookmarkDocument& doc, Folder* folder, std::string name);
    void redo() override;
    void undo() override;

private:
    void swap();

    Folder* m_folder;
    std::string m_name; // the one not shown now
};

// What a folder's entries are put in order of.
enum class SortKey { Title, Address };

// A folder's entries put in order for good: each run between separators on
// its own, the separators staying where they are; the subfolders by name.
// With `subfolders`, every folder below it the same way.
class SortFolderCommand : public RevealingCommand {
public:
    SortFolderCommand(BookmarkDocument& doc, const QString& name, Folder* folder, SortKey key,
                      bool subfolders);
    void redo() override;
    void undo() override;

private:
    struct EntryOrder {
        FolderContents* node;
        std::vector<Entry*> before;
        std::vector<Entry*> after;
    };
    struct FolderOrder {
        Folder* parent;
        std::vector<Folder*> before;
        std::vector<Folder*> after;
        // The places among the entries the file gives the subfolders, in
        // order: the folders change, the places stay.
        std::vector<std::size_t> places;
    };
    void apply(bool sorted);

    Folder* m_folder;
    std::vector<EntryOrder> m_entries; // only the folders whose order changes
    std::vector<FolderOrder> m_folders;
};
