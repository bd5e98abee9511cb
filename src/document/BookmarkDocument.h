#pragma once

#include "document/EntryFields.h"
#include "document/StoreSource.h"
#include "framework/Document.h"
#include "model/BookmarkFileFormat.h"
#include "model/FolderContents.h"
#include "model/FolderTree.h"

#include <QObject>
#include <QUndoStack>

#include <memory>
#include <string>
#include <vector>

class QUndoCommand;

// The document: it owns the bookmarks (the folder tree with its nodes and
// entries) and the undo stack every change goes through. The panes borrow
// from it and hear of every change by its signals; the modified flag is the
// stack's clean state, and the title carries "*" while it is not clean.
class BookmarkDocument : public QObject, public Document {
    Q_OBJECT

public:
    explicit BookmarkDocument(DocumentApp& app);
    ~BookmarkDocument() override;

    FolderTree& tree() { return m_tree; }
    // The root folder, which holds everything the file's top level has.
    Folder* rootFolder() const { return m_rootFolder; }
    FolderContents* rootNode() const;
    QUndoStack& undoStack() { return m_undoStack; }

    // Stores the flag and rebuilds the title: the file's name, or "無題"
    // while there is no path, its encoding in brackets when that is not
    // UTF-8, and "*" while modified. False makes the present state the saved
    // one; true marks the document changed until it is saved again.
    void updateTitle(bool modified);
    bool isModified() const override;
    void setModifiedFlag(bool modified) override;
    void setPathName(const std::string& path, bool addToRecent = true) override;

    // While a pane holds an edit not yet applied, the document counts as
    // modified; it is applied (pending edits committed) before every change,
    // undo, redo and save.
    void setEditPending(bool pending);
    void finishPendingEdits() override;
    QString promptName() const override;

    bool onNewDocument() override;
    pinbox::IoResult onOpenDocument(const std::string& path) override;
    bool openedUntitled() const override { return m_openedUntitled; }
    pinbox::IoResult onSaveDocument(const std::string& path,
                                    const pinbox::SaveOptions& options) override;
    void onFileNew();
    // Reads the document's file again in the encoding of command `id`,
    // asking first to save changes; a failure leaves the document as it was.
    void onReopenWithEncoding(CommandId id);

    // Forgets every change and every bookmark: an empty root, unmodified.
    void resetTree();
    // Replaces the bookmarks by the file's, read in `encoding` when one is
    // given; on failure nothing changes and the reason is given. A JSON, CSV
    // or Markdown file gives a new, untitled document named after the file,
    // so that a save asks where to write a bookmark file.
    pinbox::IoResult loadBookmarkFile(const std::string& path, const std::string& encoding = {});
    // How the file the bookmarks came from is written (its encoding, ...).
    const BookmarkFileFormat& fileFormat() const { return m_format; }
    // Writes the bookmarks, keeping the replaced file under its ".bak" name:
    // as XBEL to a name ending in ".xbel" or for a document read from XBEL
    // (unless the name ends in ".htm" or ".html"), else as a bookmark file.
    pinbox::IoResult saveBookmarkFile(const std::string& path, pinbox::SaveOptions options = {});
    // Replaces the bookmarks by those read from a browser's store into
    // `fresh` below `root`: a new, untitled document named after `source`.
    void loadStoreTree(FolderTree& fresh, Folder* root, StoreSource source);
    // The store the document came from; an empty label for any other document.
    const StoreSource& storeSource() const { return m_source; }
    void setStoreSource(StoreSource source) { m_source = std::move(source); }

    // Runs the command and keeps it for undo.
    void execute(QUndoCommand* command);
    void undo();
    void redo();

    // The changes the commands are made of; each tells the panes.
    // Links the entries, in their order, before `before` (null: at the end),
    // and tells the panes once.
    void linkEntries(FolderContents& node, std::vector<std::unique_ptr<Entry>> entries,
                     Entry* before);
    // Entries to link together before `before` (null: at the end).
    struct EntryRun {
        std::vector<std::unique_ptr<Entry>> entries;
        Entry* before;
    };
    // Links each run as LinkEntries does, each `before` a linked entry of the
    // folder that no run holds, and tells the panes once of them all.
    void linkEntryRuns(FolderContents& node, std::vector<EntryRun> runs);
    // Unlinks linked entries of the folder, telling the panes once, and
    // hands them to the caller in the same order.
    std::vector<std::unique_ptr<Entry>> unlinkEntries(FolderContents& node,
                                                      const std::vector<Entry*>& entries);
    // Moves a linked entry of the folder to just before `before` (null: last).
    void moveEntry(FolderContents& node, Entry* entry, Entry* before);
    // Puts the folder's entries in the order given, which holds each once.
    void reorderEntries(FolderContents& node, const std::vector<Entry*>& order);
    // Puts the subfolders of `parent` in the order given, which holds each
    // once, each given its place among the parent's entries in the file.
    void reorderFolders(Folder* parent, const std::vector<Folder*>& order,
                        const std::vector<std::size_t>& places);
    // Gives each folder its place among its parent's entries in the file
    // (SIZE_MAX: after them all). No pane shows it.
    void setFolderPlaces(const std::vector<Folder*>& folders,
                         const std::vector<std::size_t>& places);
    // Gives the subfolders of `parent` the places subfolderPlaces gave them.
    void setSubfolderPlaces(Folder* parent, const std::vector<std::size_t>& places);
    // Writes the fields into the entry, tells the panes, and hands back the
    // fields the entry had.
    EntryFields setEntryFields(Entry& entry, EntryFields fields);
    // A new bookmark of a link from outside the file (dropped, pasted or
    // inserted from the browser): the address and title encoded, so that
    // they read back as they were, in the theme's colours, stamped with the
    // time it was made. No folder holds it yet.
    static std::unique_ptr<Entry> newEntryFromLink(const std::string& address,
                                                   const std::string& title);
    // A new entry with the texts of `entry` in the theme's colours.
    static std::unique_ptr<Entry> newEntryLike(const Entry& entry);
    Folder* newFolder(Folder* parent, const std::string& name);
    DetachedFolder detachFolder(Folder* folder);
    Folder* attachFolder(DetachedFolder folder, Folder* parent, int row);
    void renameFolder(Folder* folder, const std::string& name);
    // The folder whose node this is, or null.
    Folder* folderOf(const FolderContents* node) const;
    // Asks the panes to select and show the folder (opened, when asked) and,
    // of its entries, those given.
    void reveal(Folder* folder, const std::vector<Entry*>& entries = {}, bool expand = false);

signals:
    // Before the folder's node leaves the tree.
    void folderAboutToGo(FolderContents* node);
    // Before entries of the folder leave it together.
    void entriesAboutToGo(FolderContents* node, const std::vector<Entry*>& entries);
    // After entries were linked: runs of them, each run one entry after
    // another in its order.
    void entriesInserted(FolderContents* node, const std::vector<Entry*>& entries);
    void entryMoved(FolderContents* node, Entry* entry);
    void entryChanged(Entry* entry);
    // The folder's entries were put in a new order.
    void entriesReordered(FolderContents* node);
    // The subfolders of the folder were put in a new order.
    void foldersReordered(Folder* parent);
    // A folder, with everything below it, came into the tree: a new one, a
    // pasted or moved one, or one put back.
    void folderInserted(Folder* folder);
    // The whole tree was replaced (New, Open): nothing borrowed is left.
    void treeAboutToReset();
    void treeReset();
    void modifiedChanged(bool modified);
    // The panes apply what the user is still editing, as one command each.
    void commitPendingEdits();
    // Before a command is done, undone or redone: what reads the tree off
    // the window's thread stops first.
    void aboutToChange();
    void revealRequested(Folder* folder, const std::vector<Entry*>& entries, bool expand);

private:
    void rebuildTitle();
    void takeTree(FolderTree& fresh, Folder* root, BookmarkFileFormat format, StoreSource source);
    void forgetSubtree(Folder* folder);

    QUndoStack m_undoStack;
    FolderTree m_tree;
    Folder* m_rootFolder = nullptr;
    BookmarkFileFormat m_format;  // of the file the tree came from
    bool m_toldOfCharset = false; // that a save declares another charset
    StoreSource m_source;
    bool m_openedUntitled = false; // the last file read was of an import format
    bool m_editPending = false;
    bool m_committing = false;
};
