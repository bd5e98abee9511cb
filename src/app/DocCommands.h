#pragma once

#include "model/BookmarkItem.h"
#include "model/FolderTree.h"

#include <QUndoCommand>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CFolderNode;
class CPinboxDoc;

// The changes of the bookmarks, one command each, as the document's undo
// stack keeps them. A command owns what it took out of the tree until it puts
// it back or is dropped; what it put in, the tree owns. Each undo, and each
// redo after an undo, asks the panes to show what it touched.

// Shows what a command touched on every run but its first.
class RevealingCommand : public QUndoCommand {
public:
    RevealingCommand(CPinboxDoc& doc, const QString& name);

protected:
    // True on the first redo, which is the change itself.
    bool FirstRun() { return !std::exchange(m_ran, true); }
    void Reveal(CFolderNode* folder, const std::vector<CBookmarkItem*>& entries = {});
    void Reveal(CTreeItem* folder);

    CPinboxDoc& m_doc;

private:
    bool m_ran = false;
};

// New entries linked into a folder before one of its entries (or at the end):
// a new bookmark or separator, a page from the browser, dropped files, copies.
class InsertEntriesCommand : public RevealingCommand {
public:
    InsertEntriesCommand(CPinboxDoc& doc, const QString& name, CFolderNode* folder,
                         std::vector<std::unique_ptr<CBookmarkItem>> entries,
                         CBookmarkItem* before);
    void redo() override;
    void undo() override;

private:
    CFolderNode* m_folder;
    CBookmarkItem* m_before;
    std::vector<CBookmarkItem*> m_entries;
    std::vector<std::unique_ptr<CBookmarkItem>> m_owned; // while undone
};

// Entries taken out of a folder: deleted, or moved to the end of another
// folder when `target` is set.
class RemoveEntriesCommand : public RevealingCommand {
public:
    RemoveEntriesCommand(CPinboxDoc& doc, const QString& name, CFolderNode* folder,
                         std::vector<CBookmarkItem*> entries, CFolderNode* target = nullptr);
    void redo() override;
    void undo() override;

private:
    CFolderNode* m_folder;
    CFolderNode* m_target;
    std::vector<CBookmarkItem*> m_entries;
    std::vector<CBookmarkItem*> m_nextOf;                // each entry's follower when it left
    std::vector<std::unique_ptr<CBookmarkItem>> m_owned; // deleted ones while done
};

// One entry moved inside its folder to just before another.
class MoveEntryCommand : public RevealingCommand {
public:
    MoveEntryCommand(CPinboxDoc& doc, CFolderNode* folder, CBookmarkItem* entry,
                     CBookmarkItem* before);
    void redo() override;
    void undo() override;

private:
    CFolderNode* m_folder;
    CBookmarkItem* m_entry;
    CBookmarkItem* m_before;
    CBookmarkItem* m_oldNext = nullptr;
};

// The fields of an entry or folder record the user edits: title, address,
// comment and colours.
struct EntryFields {
    std::string url;
    std::string title;
    std::string comment;
    std::string attributes;
    COLORREF text = 0;
    COLORREF back = 0;

    static EntryFields Of(const CBookmarkItem& entry);
    void WriteTo(CBookmarkItem& entry) const;
};

class EditEntryCommand : public RevealingCommand {
public:
    EditEntryCommand(CPinboxDoc& doc, const QString& name, CFolderNode* folder,
                     CBookmarkItem* entry, EntryFields fields);
    void redo() override;
    void undo() override;

private:
    void Swap();

    CFolderNode* m_folder;
    CBookmarkItem* m_entry;
    EntryFields m_fields; // the ones not in the entry now
};

// A new empty folder, last under its parent.
class NewFolderCommand : public RevealingCommand {
public:
    NewFolderCommand(CPinboxDoc& doc, CTreeItem* parent, const std::string& name);
    void redo() override;
    void undo() override;
    CTreeItem* Folder() const { return m_folder; }

private:
    CTreeItem* m_parent;
    std::string m_name;
    CTreeItem* m_folder = nullptr;
    DetachedFolder m_owned; // while undone
};

// A folder with everything below it taken out of the tree: deleted, or put
// last under `target` when one is given.
class RemoveFolderCommand : public RevealingCommand {
public:
    RemoveFolderCommand(CPinboxDoc& doc, const QString& name, CTreeItem* folder,
                        CTreeItem* target = nullptr);
    void redo() override;
    void undo() override;

private:
    CTreeItem* m_folder;
    CTreeItem* m_target;
    CTreeItem* m_parent = nullptr;
    int m_row = 0;
    DetachedFolder m_owned; // deleted while done
};

// A folder from outside the tree (a pasted copy) put last under a parent,
// after the parent's entries in the file.
class InsertFolderCommand : public RevealingCommand {
public:
    InsertFolderCommand(CPinboxDoc& doc, const QString& name, CTreeItem* parent,
                        DetachedFolder folder);
    void redo() override;
    void undo() override;
    CTreeItem* Folder() const { return m_folder; }

private:
    CTreeItem* m_parent;
    CTreeItem* m_folder;
    DetachedFolder m_owned; // while undone
};

class RenameFolderCommand : public RevealingCommand {
public:
    RenameFolderCommand(CPinboxDoc& doc, CTreeItem* folder, std::string name);
    void redo() override;
    void undo() override;

private:
    void Swap();

    CTreeItem* m_folder;
    std::string m_name; // the one not shown now
};
