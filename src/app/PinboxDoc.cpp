/*
 * Holds the bookmark tree with its file format and undo history, and tells the panes about changes
 * by signals. Loading and resetting replace the tree as a whole and drop the history, while edits
 * arrive as commands through Execute and use the link, unlink, move and folder methods below.
 * Signals about removal go out before the objects leave, those about insertion after they are in
 * place. The title's star and the modified state combine the undo stack's clean mark with an edit
 * still pending in a pane.
 */
#include "app/PinboxDoc.h"

#include "app/Resource.h"
#include "framework/Colors.h"
#include "framework/ErrorText.h"
#include "framework/Prompts.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderNode.h"
#include "model/FolderWalk.h"
#include "platform/Charset.h"

#include <utility>

CPinboxDoc::CPinboxDoc(CWinApp& app) : CDocument(app) {
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave({}); });
    OnCommandRange(
        ID_REOPEN_FIRST, ID_REOPEN_LAST, [this](int id) { OnReopenWithEncoding(id); },
        [this](CCmdUI& ui) {
            ui.Enable(!GetPathName().empty());
            // The command's offset from the first id is the index into the encoding table, so the
            // item matching the open file's encoding is the one checked.
            ui.SetCheck(!GetPathName().empty() &&
                        m_format.encoding == strings::kReopenEncodings[ui.m_nID - ID_REOPEN_FIRST]);
        });
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, [this] {
        RebuildTitle();
        emit modifiedChanged(IsModified());
    });
    ResetTree();
}

CPinboxDoc::~CPinboxDoc() {
    // The commands own what they removed; the tree goes after them, and
    // nobody hears of either any more.
    disconnect(&m_undoStack, nullptr, this, nullptr);
    m_titleChanged = nullptr;
    m_undoStack.clear();
}

CFolderNode* CPinboxDoc::RootNode() const {
    return m_hRootItem != nullptr ? m_tree.GetItemData(m_hRootItem) : nullptr;
}

bool CPinboxDoc::IsModified() const {
    return !m_undoStack.isClean() || m_bEditPending;
}

void CPinboxDoc::SetEditPending(bool pending) {
    if (pending == m_bEditPending) {
        return;
    }
    // The state before the change is kept because a pending edit on an already modified document
    // alters nothing for listeners, and then no signal is sent.
    bool was = IsModified();
    m_bEditPending = pending;
    RebuildTitle();
    if (was != IsModified()) {
        emit modifiedChanged(IsModified());
    }
}

void CPinboxDoc::CommitPendingEdits() {
    // The commands the panes push meanwhile come here again.
    if (std::exchange(m_bCommitting, true)) {
        return;
    }
    emit commitPendingEdits();
    m_bCommitting = false;
}

void CPinboxDoc::SetModifiedFlag(bool modified) {
    if (modified) {
        // resetClean leaves the stack without a clean state, so undoing every command does not
        // make the document unmodified; the next setClean does.
        m_undoStack.resetClean();
    } else {
        m_undoStack.setClean();
    }
}

void CPinboxDoc::UpdateTitle(bool modified) {
    SetModifiedFlag(modified);
    // The stack signals only a change between clean and not clean. A clean document that stays
    // clean can still have a new encoding, so the title is rebuilt here in any case.
    RebuildTitle();
}

void CPinboxDoc::RebuildTitle() {
    QString title = strings::Tr(strings::kUntitled);
    if (!GetPathName().empty()) {
        title = QString::fromStdString(GetFileTitle(GetPathName()));
        if (!pinbox::IsUtf8(m_format.encoding)) {
            title += QStringLiteral(" [%1]").arg(QString::fromStdString(m_format.encoding));
        }
    }
    if (IsModified()) {
        title += u'*';
    }
    SetTitle(title);
}

bool CPinboxDoc::OnNewDocument() {
    ResetTree();
    return true;
}

pinbox::IoResult CPinboxDoc::OnOpenDocument(const std::string& path) {
    return LoadBookmarkFile(path);
}

pinbox::IoResult CPinboxDoc::OnSaveDocument(const std::string& path) {
    return SaveBookmarkFile(path);
}

void CPinboxDoc::SetPathName(const std::string& path, bool addToRecent) {
    CDocument::SetPathName(path, addToRecent);
    RebuildTitle();
}

void CPinboxDoc::OnReopenWithEncoding(int id) {
    const std::string path = GetPathName();
    // Reading again replaces the tree and clears the history, so SaveModified gets its say first
    // and can stop the command.
    if (path.empty() || !SaveModified()) {
        return;
    }
    pinbox::IoResult read = LoadBookmarkFile(path, strings::kReopenEncodings[id - ID_REOPEN_FIRST]);
    if (!read) {
        Prompts::Current().ShowError(m_app.m_pMainWnd, FileErrorText(path, read));
    }
}

void CPinboxDoc::OnFileNew() {
    if (!SaveModified()) {
        return;
    }
    ResetTree();
    SetPathName(strings::Tr(strings::kUntitled).toStdString(), false);
    // Until another folder is chosen, the new root is the one shown.
    Reveal(m_hRootItem, {}, true);
}

void CPinboxDoc::ResetTree() {
    CWaitCursor wait;
    // Listeners let go of folders and entries while these still exist. The history is cleared
    // before the tree because its commands refer to parts of it.
    emit treeAboutToReset();
    m_undoStack.clear();
    m_tree.DeleteAllItems();
    m_format = {};
    m_hRootItem = ::InsertFolder(m_tree, strings::kRootFolder, kRootImage, kRootImage, kTopLevel,
                                 CurrentSysColors());
    emit treeReset();
    UpdateTitle(false);
}

pinbox::IoResult CPinboxDoc::LoadBookmarkFile(const std::string& path,
                                              const std::string& encoding) {
    CWaitCursor wait;
    // Read into a model of its own, so that a failed read changes nothing.
    FolderTree fresh;
    const SysColors colors = CurrentSysColors();
    CTreeItem* root =
        ::InsertFolder(fresh, strings::kRootFolder, kRootImage, kRootImage, kTopLevel, colors);
    BookmarkFileFormat format;
    pinbox::IoResult read = ReadBookmarkFile(path, fresh, root, colors, &format, encoding);
    if (!read) {
        // Up to this point only the local tree and format were touched, so the open document, its
        // history and its title stay as they were.
        return read;
    }
    emit treeAboutToReset();
    m_undoStack.clear();
    m_tree.TakeItemsOf(fresh);
    m_format = std::move(format);
    // The root was made in the local tree and is still used after the move, so TakeItemsOf must
    // hand over the items themselves and not copies.
    m_hRootItem = root;
    emit treeReset();
    UpdateTitle(false);
    Reveal(m_hRootItem, {}, true);
    return read;
}

pinbox::IoResult CPinboxDoc::SaveBookmarkFile(const std::string& path) {
    CWaitCursor wait;
    pinbox::IoResult written = WriteBookmarkFile(path, m_tree, m_hRootItem, CurrentSysColors(),
                                                 BackupPathFor(path), m_format);
    // A failed write leaves the clean mark where it was, so the document still counts as modified.
    if (written) {
        UpdateTitle(false);
    }
    return written;
}

void CPinboxDoc::Execute(QUndoCommand* command) {
    // A pending edit goes first, and never from inside another command.
    CommitPendingEdits();
    // Pushing runs the command's redo at once and gives the stack ownership. The stack may merge
    // the command into the previous one and delete it, so callers must not use the pointer
    // afterwards.
    m_undoStack.push(command);
}

void CPinboxDoc::Undo() {
    // An edit still open in a pane becomes a command first, so it is the first thing undone.
    CommitPendingEdits();
    m_undoStack.undo();
}

void CPinboxDoc::Redo() {
    CommitPendingEdits();
    m_undoStack.redo();
}

void CPinboxDoc::LinkEntries(CFolderNode& node, std::vector<std::unique_ptr<CBookmarkItem>> entries,
                             CBookmarkItem* before) {
    std::vector<EntryRun> runs;
    runs.push_back({std::move(entries), before});
    LinkEntryRuns(node, std::move(runs));
}

void CPinboxDoc::LinkEntryRuns(CFolderNode& node, std::vector<EntryRun> runs) {
    std::vector<CBookmarkItem*> linked;
    for (EntryRun& run : runs) {
        for (auto& entry : run.entries) {
            // From here the folder's list holds the entry, until UnlinkEntries wraps it in a
            // unique_ptr again.
            CBookmarkItem* item = entry.release();
            if (run.before != nullptr) {
                // Inserting each entry before the same fixed one keeps their order: A and then B
                // before X gives A, B, X. That entry must already be in this folder.
                node.InsertBefore(run.before->m_pos, item);
            } else {
                node.AddTail(item);
            }
            linked.push_back(item);
        }
    }
    // One signal covers all runs and is sent once every entry has its place; an empty batch sends
    // none.
    if (!linked.empty()) {
        emit entriesInserted(&node, linked);
    }
}

std::vector<std::unique_ptr<CBookmarkItem>>
CPinboxDoc::UnlinkEntries(CFolderNode& node, const std::vector<CBookmarkItem*>& entries) {
    std::vector<std::unique_ptr<CBookmarkItem>> taken;
    if (entries.empty()) {
        return taken;
    }
    // Sent while the entries are still in the folder, so listeners can look up their places.
    emit entriesAboutToGo(&node, entries);
    taken.reserve(entries.size());
    for (CBookmarkItem* entry : entries) {
        taken.emplace_back(node.RemoveAt(entry));
    }
    return taken;
}

void CPinboxDoc::MoveEntry(CFolderNode& node, CBookmarkItem* entry, CBookmarkItem* before) {
    // The old position is read before the insert, as the entry is then briefly in the list twice
    // and the old node is the one to erase. Moving C to the front of A, B, C gives C, A, B, C and
    // then C, A, B. A null target means the end.
    POSITION old = entry->m_pos;
    node.InsertBefore(before != nullptr ? before->m_pos : node.m_itemList.end(), entry);
    node.m_itemList.erase(old);
    emit entryMoved(&node, entry);
}

void CPinboxDoc::ReorderEntries(CFolderNode& node, const std::vector<CBookmarkItem*>& order) {
    // Splicing keeps every entry's list node, so the positions stay good.
    for (CBookmarkItem* entry : order) {
        // Each entry in turn goes to the end, so the list finishes in the given order. For A, B, C
        // and the order C, A, B it passes through A, B, C and B, C, A to C, A, B. Entries left out
        // of the order would end up in front.
        node.m_itemList.splice(node.m_itemList.end(), node.m_itemList, entry->m_pos);
    }
    emit entriesReordered(&node);
}

void CPinboxDoc::ReorderFolders(CTreeItem* parent, const std::vector<CTreeItem*>& order) {
    m_tree.ReorderChildren(parent, order);
}

void CPinboxDoc::EntryChanged(CBookmarkItem* entry) {
    emit entryChanged(entry);
}

CTreeItem* CPinboxDoc::NewFolder(CTreeItem* parent, const std::string& name) {
    return ::InsertFolder(m_tree, name, kFolderImage, kOpenFolderImage, parent, CurrentSysColors());
}

// Works from the deepest folders up, so a folder is announced after its subfolders.
void CPinboxDoc::ForgetSubtree(CTreeItem* folder) {
    for (CTreeItem* child = m_tree.GetChildItem(folder); child != nullptr;
         child = m_tree.GetNextSiblingItem(child)) {
        ForgetSubtree(child);
    }
    if (CFolderNode* node = m_tree.GetItemData(folder)) {
        emit folderAboutToGo(node);
    }
}

DetachedFolder CPinboxDoc::DetachFolder(CTreeItem* folder) {
    // This comes before detaching, while the walk can still reach the subfolders through the tree.
    ForgetSubtree(folder);
    return m_tree.DetachItem(folder);
}

CTreeItem* CPinboxDoc::AttachFolder(DetachedFolder folder, CTreeItem* parent, int row) {
    return m_tree.AttachItem(std::move(folder), parent, row);
}

void CPinboxDoc::RenameFolder(CTreeItem* folder, const std::string& name) {
    m_tree.SetItemText(folder, name);
}

// Searches the whole tree in walking order, so the cost grows with the number of folders; a node
// whose folder is detached gives null.
CTreeItem* CPinboxDoc::FolderOf(const CFolderNode* node) const {
    for (CTreeItem* folder = m_tree.GetRootItem(); folder != nullptr;
         folder = GetNextFolder(m_tree, folder)) {
        if (m_tree.GetItemData(folder) == node) {
            return folder;
        }
    }
    return nullptr;
}

// Asks the panes to show a folder and changes nothing in the document itself; a null folder is
// ignored.
void CPinboxDoc::Reveal(CTreeItem* folder, const std::vector<CBookmarkItem*>& entries,
                        bool expand) {
    if (folder != nullptr) {
        emit revealRequested(folder, entries, expand);
    }
}
