/*
 * Owns a document's folder tree, undo stack and file format, and replaces them together on New,
 * Open or a store import. A change enters through execute(), which commits pending edits and
 * pushes a command; commands then use the tree-changing methods below, which alter the model and
 * signal the panes. Files are read into a separate tree that takeTree() swaps in only after
 * success. The modified state combines the stack's clean state with m_editPending, and the title
 * is rebuilt from it. Commands may refer to parts of the tree, so the stack is cleared before the
 * tree is emptied or replaced.
 */
#include "document/BookmarkDocument.h"

#include "document/CommandIds.h"
#include "document/Resource.h"
#include "document/SaveNotices.h"
#include "formats/DocumentFile.h"
#include "framework/Colors.h"
#include "framework/DocumentApp.h"
#include "framework/ErrorText.h"
#include "framework/InterruptedSaveOffer.h"
#include "framework/Prompts.h"
#include "framework/WaitCursor.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/FolderWalk.h"
#include "model/SubfolderPlaces.h"
#include "model/TagAttributes.h"
#include "platform/Charset.h"
#include "platform/SafeSave.h"

#include <utility>

#include <QFile>

BookmarkDocument::BookmarkDocument(DocumentApp& app) : Document(app) {
    handleCommand(CommandId::FileNew, [this] { onFileNew(); });
    handleCommand(CommandId::FileSave, [this] { doFileSave(); });
    handleCommand(CommandId::FileSaveAs, [this] { doSave({}); });
    // A command's distance from ReopenFirst is its index into kReopenEncodings: ReopenFirst + 2
    // picks element 2. The range and the array must therefore grow together and keep the same
    // order.
    handleCommandRange(
        CommandId::ReopenFirst, CommandId::ReopenLast,
        [this](CommandId id) { onReopenWithEncoding(id); },
        {[this](CommandId) { return !pathName().empty(); },
         [this](CommandId id) {
             return !pathName().empty() &&
                    m_format.encoding ==
                        strings::kReopenEncodings[offsetOf(id, CommandId::ReopenFirst)];
         }});
    // Pushing, undoing and redoing reach the title through this signal. The handler passes on
    // isModified() rather than the stack's own flag, because a pending edit keeps the document
    // modified even when the stack turns clean.
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, [this] {
        rebuildTitle();
        emit modifiedChanged(isModified());
    });
    resetTree();
}

BookmarkDocument::~BookmarkDocument() {
    // The commands own what they removed; the tree goes after them, and
    // nobody hears of either any more.
    disconnect(&m_undoStack, nullptr, this, nullptr);
    m_titleChanged = nullptr;
    // Members are destroyed in reverse order of declaration, so m_tree would go before
    // m_undoStack. Clearing the stack here destroys the commands while the tree still exists.
    m_undoStack.clear();
}

FolderContents* BookmarkDocument::rootNode() const {
    return m_rootFolder != nullptr ? m_tree.contentsOf(m_rootFolder) : nullptr;
}

bool BookmarkDocument::isModified() const {
    return !m_undoStack.isClean() || m_editPending;
}

void BookmarkDocument::setEditPending(bool pending) {
    if (pending == m_editPending) {
        return;
    }
    // The signal goes out only when the combined state flips: an edit begun in a document that
    // already has unsaved commands changes m_editPending but not isModified().
    bool was = isModified();
    m_editPending = pending;
    rebuildTitle();
    if (was != isModified()) {
        emit modifiedChanged(isModified());
    }
}

// Panes answer the signal by calling execute(), which calls this again. m_committing makes that
// inner call return at once, so the pane's command is pushed and the signal is not sent in a loop.
void BookmarkDocument::finishPendingEdits() {
    // The commands the panes push meanwhile come here again.
    if (std::exchange(m_committing, true)) {
        return;
    }
    emit commitPendingEdits();
    m_committing = false;
}

// setClean() marks the present stack position as the saved one, so undoing or redoing back to it
// makes the document clean again. resetClean() drops that mark, and no undo can reach a clean
// state until the next setClean().
void BookmarkDocument::setModifiedFlag(bool modified) {
    if (modified) {
        m_undoStack.resetClean();
    } else {
        m_undoStack.setClean();
    }
}

void BookmarkDocument::updateTitle(bool modified) {
    setModifiedFlag(modified);
    // Needed even when the flag did not change: the stack then sends no cleanChanged, yet the name
    // or the encoding may be new.
    rebuildTitle();
}

QString BookmarkDocument::promptName() const {
    // The file's name alone: the encoding the title adds is no part of it.
    return pathName().empty() ? strings::tr(strings::kUntitled)
                              : QString::fromStdString(fileTitle(pathName()));
}

// A path takes precedence over the store's label, and the encoding is shown only with a path. For
// example, a modified links.html read as EUC-JP gives "links.html [EUC-JP]*".
void BookmarkDocument::rebuildTitle() {
    QString title = m_source.label.empty() ? strings::tr(strings::kUntitled)
                                           : QString::fromStdString(m_source.label);
    if (!pathName().empty()) {
        title = QFile::decodeName(fileTitle(pathName()).c_str());
        if (!pinbox::isUtf8(m_format.encoding)) {
            title += QStringLiteral(" [%1]").arg(QString::fromStdString(m_format.encoding));
        }
    }
    if (isModified()) {
        title += u'*';
    }
    setTitle(title);
}

bool BookmarkDocument::onNewDocument() {
    resetTree();
    return true;
}

pinbox::IoResult BookmarkDocument::onOpenDocument(const std::string& path) {
    // What a save cut short left is offered back before the file is read.
    offerInterruptedSave(m_app.m_mainWidget, path);
    return loadBookmarkFile(path);
}

pinbox::IoResult BookmarkDocument::onSaveDocument(const std::string& path,
                                                  const pinbox::SaveOptions& options) {
    return saveBookmarkFile(path, options);
}

void BookmarkDocument::setPathName(const std::string& path, bool addToRecent) {
    Document::setPathName(path, addToRecent);
    rebuildTitle();
}

void BookmarkDocument::onReopenWithEncoding(CommandId id) {
    const std::string path = pathName();
    if (path.empty() || !saveModified()) {
        return;
    }
    pinbox::IoResult read =
        loadBookmarkFile(path, strings::kReopenEncodings[offsetOf(id, CommandId::ReopenFirst)]);
    if (!read) {
        Prompts::current().showError(m_app.m_mainWidget, fileErrorText(path, read));
    }
}

void BookmarkDocument::onFileNew() {
    if (!saveModified()) {
        return;
    }
    resetTree();
    // No path until the first save asks for one: the title alone says "Untitled".
    setPathName({}, false);
    // Until another folder is chosen, the new root is the one shown.
    reveal(m_rootFolder, {}, true);
}

// The order matters: the panes let go of their pointers at treeAboutToReset, then the commands go,
// then the tree. The new root must exist before treeReset, when the panes may read the tree again,
// and the title comes last because it reads the format, source and clean state set above.
void BookmarkDocument::resetTree() {
    WaitCursor wait;
    emit treeAboutToReset();
    m_undoStack.clear();
    m_tree.clear();
    m_format = {};
    m_source = {};
    m_rootFolder = ::insertFolder(m_tree, strings::kRootFolder, FolderKind::Root, kTopLevel,
                                  currentThemeColors());
    emit treeReset();
    updateTitle(false);
}

pinbox::IoResult BookmarkDocument::loadBookmarkFile(const std::string& path,
                                                    const std::string& encoding) {
    WaitCursor wait;
    // Read into a model of its own, so that a failed read changes nothing.
    FolderTree fresh;
    const ThemeColors colors = currentThemeColors();
    Folder* root = ::insertFolder(fresh, strings::kRootFolder, FolderKind::Root, kTopLevel, colors);
    BookmarkFileFormat format;
    // An encoding asked for is a browser's file read again in it. The file
    // is the one it was as it was opened.
    pinbox::FileIdentity identity = pinbox::identityOf(path);
    std::optional<ImportFormat> imported;
    // Without an encoding, readDocumentFile finds the kind of file and fills `imported` for an
    // import format. With one, `imported` stays empty, so reading again in another encoding never
    // makes the document untitled.
    pinbox::IoResult read =
        encoding.empty()
            ? readDocumentFile(path, fresh, root, colors, &format, &imported)
            : readBookmarkFile(path, fresh, root, colors, &format, encoding, &identity);
    // `fresh` goes with everything read so far; the tree, undo stack, format and m_openedUntitled
    // keep their values.
    if (!read) {
        return read;
    }
    m_openedUntitled = imported.has_value();
    if (m_openedUntitled) {
        // Named after the file, as a browser's store is, with no path: a
        // save must not write a bookmark file over it.
        StoreSource source;
        source.label = fileTitle(path);
        source.path = path;
        loadStoreTree(fresh, root, std::move(source));
        // With no path there is no file of its own to recognise, so the identity is emptied as
        // well.
        setFileIdentity({});
        return read;
    }
    takeTree(fresh, root, std::move(format), {});
    setFileIdentity(identity);
    return read;
}

void BookmarkDocument::loadStoreTree(FolderTree& fresh, Folder* root, StoreSource source) {
    WaitCursor wait;
    takeTree(fresh, root, {}, std::move(source));
    Document::setPathName({}, false);
    // takeTree() built its title while the old path was still set; only now, with the path gone,
    // does the store's label show.
    rebuildTitle();
}

void BookmarkDocument::takeTree(FolderTree& fresh, Folder* root, BookmarkFileFormat format,
                                StoreSource source) {
    emit treeAboutToReset();
    m_undoStack.clear();
    // `root` points to a folder inside `fresh` and is kept as m_rootFolder below, so this relies
    // on the folders being handed over themselves, not copied.
    m_tree.takeFoldersOf(fresh);
    m_format = std::move(format);
    m_toldOfCharset = false;
    m_source = std::move(source);
    m_rootFolder = root;
    emit treeReset();
    // Comes after m_format and m_source are set, since the title reads both; reveal() follows
    // treeReset so that the panes already know the new root.
    updateTitle(false);
    reveal(m_rootFolder, {}, true);
}

namespace {

// Only the path's ASCII capitals are lowered, so `suffix` must be given in lower case:
// "LINKS.XBEL" matches ".xbel". The length check keeps the index below from wrapping around on a
// path shorter than the suffix.
bool endsWith(const std::string& path, const char* suffix) {
    const std::size_t size = std::char_traits<char>::length(suffix);
    if (path.size() < size) {
        return false;
    }
    for (std::size_t i = 0; i < size; ++i) {
        char c = path[path.size() - size + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

// The kind a save to `path` writes: the name's extension chooses where it
// names one, else the document keeps the kind it was read in.
BookmarkFileFormat formatFor(const std::string& path, const BookmarkFileFormat& read) {
    // A change of kind starts from a default format, so the header and encoding of the old kind
    // are not carried over. A name with some other extension, such as "links.txt", keeps the kind
    // that was read.
    if (endsWith(path, ".xbel") && read.kind != BookmarkFileKind::Xbel) {
        BookmarkFileFormat xbel;
        xbel.kind = BookmarkFileKind::Xbel;
        return xbel;
    }
    if ((endsWith(path, ".htm") || endsWith(path, ".html")) &&
        read.kind == BookmarkFileKind::Xbel) {
        return {};
    }
    return read;
}

} // namespace

pinbox::IoResult BookmarkDocument::saveBookmarkFile(const std::string& path,
                                                    pinbox::SaveOptions options) {
    // Said once, before the first save writes a declaration the file did not have.
    if (!m_toldOfCharset && pinbox::declaresOtherCharset(m_format.header, m_format.encoding)) {
        // Set before the prompt, so the notice is not repeated when this save fails and is tried
        // again.
        m_toldOfCharset = true;
        Prompts::current().showError(
            m_app.m_mainWidget,
            saving::tr(saving::kOtherCharset).arg(QString::fromStdString(m_format.encoding)));
    }
    WaitCursor wait;
    options.backupPath = backupPathFor(path);
    // A save of the document's own file is the file it knows from now on.
    pinbox::FileIdentity saved;
    // Only a save to the document's own path, by a caller that did not ask for the identity
    // itself, updates the known file. Saving to another path leaves the identity as it is here.
    if (options.saved == nullptr && path == pathName()) {
        options.saved = &saved;
    }
    BookmarkFileFormat format = formatFor(path, m_format);
    pinbox::IoResult written =
        writeDocumentFile(path, m_tree, m_rootFolder, currentThemeColors(), options, format);
    if (written && options.saved == &saved) {
        setFileIdentity(saved);
    }
    if (written) {
        // Taken over only after success: a failed save of a bookmark file to "links.xbel" leaves
        // the document in its old format. It precedes updateTitle(), which shows the encoding.
        m_format = std::move(format);
        updateTitle(false);
    }
    return written;
}

// push() takes ownership of the command and runs its redo() at once, so the caller must not touch
// the pointer afterwards. Readers on other threads are stopped first, because committing a pending
// edit already changes the tree.
void BookmarkDocument::execute(QUndoCommand* command) {
    emit aboutToChange();
    // A pending edit goes first, and never from inside another command.
    finishPendingEdits();
    m_undoStack.push(command);
}

// A pending edit becomes a command of its own first, so that edit is what undo takes back, not the
// command before it.
void BookmarkDocument::undo() {
    emit aboutToChange();
    finishPendingEdits();
    m_undoStack.undo();
}

// If committing pushes a command, the stack drops whatever could be redone, and redo() then does
// nothing.
void BookmarkDocument::redo() {
    emit aboutToChange();
    finishPendingEdits();
    m_undoStack.redo();
}

void BookmarkDocument::linkEntries(FolderContents& node,
                                   std::vector<std::unique_ptr<Entry>> entries, Entry* before) {
    std::vector<EntryRun> runs;
    runs.push_back({std::move(entries), before});
    linkEntryRuns(node, std::move(runs));
}

// The anchors must be built before the list changes and applied after it, and before the signal,
// so that the panes find the subfolders' places settled. Inserting each entry before the same
// `before` keeps a run's order: A and B before X give A, B, X. The node owns the entries once
// released.
void BookmarkDocument::linkEntryRuns(FolderContents& node, std::vector<EntryRun> runs) {
    const SubfolderAnchors anchors(m_tree, folderOf(&node));
    std::vector<Entry*> linked;
    for (EntryRun& run : runs) {
        for (auto& entry : run.entries) {
            Entry* item = entry.release();
            if (run.before != nullptr) {
                node.insertBefore(run.before->pos(), item);
            } else {
                node.addTail(item);
            }
            linked.push_back(item);
        }
    }
    anchors.apply();
    if (!linked.empty()) {
        emit entriesInserted(&node, linked);
    }
}

std::vector<std::unique_ptr<Entry>>
BookmarkDocument::unlinkEntries(FolderContents& node, const std::vector<Entry*>& entries) {
    std::vector<std::unique_ptr<Entry>> taken;
    if (entries.empty()) {
        return taken;
    }
    // Sent while the entries are still linked, so that the panes can still look up their
    // positions.
    emit entriesAboutToGo(&node, entries);
    // The leaving entries are named so that no subfolder's place is tied to one of them.
    const SubfolderAnchors anchors(m_tree, folderOf(&node), entries);
    taken.reserve(entries.size());
    for (Entry* entry : entries) {
        taken.emplace_back(node.removeAt(entry));
    }
    anchors.apply();
    return taken;
}

void BookmarkDocument::moveEntry(FolderContents& node, Entry* entry, Entry* before) {
    const SubfolderAnchors anchors(m_tree, folderOf(&node), {entry});
    // The old position is read first, because inserting gives the entry a new one. For a moment
    // the list holds it twice: moving C to the front of A, B, C gives C, A, B, C, and erasing the
    // old position leaves C, A, B.
    EntryIterator old = entry->pos();
    node.insertBefore(before != nullptr ? before->pos() : node.m_itemList.end(), entry);
    node.m_itemList.erase(old);
    anchors.apply();
    emit entryMoved(&node, entry);
}

// Each entry is moved to the end in turn, which leaves the list in the given order: A, B, C with
// the order C, A, B passes through B, C, A to C, A, B. An entry missing from `order` would end up
// in front. The subfolders' m_entriesBefore counts are not touched.
void BookmarkDocument::reorderEntries(FolderContents& node, const std::vector<Entry*>& order) {
    // Splicing keeps every entry's list node, so the positions stay good.
    for (Entry* entry : order) {
        node.m_itemList.splice(node.m_itemList.end(), node.m_itemList, entry->pos());
    }
    emit entriesReordered(&node);
}

void BookmarkDocument::reorderFolders(Folder* parent, const std::vector<Folder*>& order,
                                      const std::vector<std::size_t>& places) {
    m_tree.reorderChildren(parent, order);
    setFolderPlaces(order, places);
    emit foldersReordered(parent);
}

// Pairs places[i] with folders[i], stops at the shorter list and skips a folder that has no node.
// A place of 0 puts the folder before its parent's first entry, 2 after the second.
void BookmarkDocument::setFolderPlaces(const std::vector<Folder*>& folders,
                                       const std::vector<std::size_t>& places) {
    for (std::size_t i = 0; i < folders.size() && i < places.size(); ++i) {
        if (FolderContents* node = m_tree.contentsOf(folders[i])) {
            node->m_entriesBefore = places[i];
        }
    }
}

void BookmarkDocument::setSubfolderPlaces(Folder* parent, const std::vector<std::size_t>& places) {
    ::setSubfolderPlaces(m_tree, parent, places);
}

// The old fields are read before anything is overwritten, so passing the result back in restores
// the entry, and that call returns the newer fields for a redo.
EntryFields BookmarkDocument::setEntryFields(Entry& entry, EntryFields fields) {
    EntryFields old = EntryFields::of(entry);
    entry.setUrl(std::move(fields.url));
    entry.setTitle(std::move(fields.title));
    entry.setComment(std::move(fields.comment));
    entry.setAttributes(std::move(fields.attributes));
    entry.setTextColor(fields.text);
    entry.setBackColor(fields.back);
    emit entryChanged(&entry);
    return old;
}

// Expects plain text; an address or title that is already encoded would be encoded a second time.
std::unique_ptr<Entry> BookmarkDocument::newEntryFromLink(const std::string& address,
                                                          const std::string& title) {
    auto entry = std::make_unique<Entry>(currentThemeColors());
    entry->setUrl(encodeEntities(address));
    entry->setTitle(encodeEntities(title)); // titles of any length are kept whole
    stampAddDate(*entry, secondsNow());
    return entry;
}

// Only the two colours are replaced after cloning; unlike newEntryFromLink, it stamps no new date.
std::unique_ptr<Entry> BookmarkDocument::newEntryLike(const Entry& entry) {
    std::unique_ptr<Entry> twin = cloneEntry(entry);
    const ThemeColors colors = currentThemeColors();
    twin->setTextColor(colors.windowText);
    twin->setBackColor(colors.window);
    return twin;
}

Folder* BookmarkDocument::newFolder(Folder* parent, const std::string& name) {
    Folder* folder =
        ::insertFolder(m_tree, name, FolderKind::Ordinary, parent, currentThemeColors());
    emit folderInserted(folder);
    return folder;
}

// Announces the folder itself and then each folder below it, so a pane showing a deep subfolder
// hears of it too. It has to run while the branch is still in m_tree, and handlers must not change
// the tree, as the walk goes on from the current folder.
void BookmarkDocument::forgetSubtree(Folder* folder) {
    for (Folder* at = folder; at != nullptr; at = nextFolderInBranch(m_tree, at, folder)) {
        if (FolderContents* node = m_tree.contentsOf(at)) {
            emit folderAboutToGo(node);
        }
    }
}

DetachedFolder BookmarkDocument::detachFolder(Folder* folder) {
    forgetSubtree(folder);
    return m_tree.detachFolder(folder);
}

// One signal covers the whole subtree, whereas detaching sends one for each node.
Folder* BookmarkDocument::attachFolder(DetachedFolder folder, Folder* parent, int row) {
    Folder* attached = m_tree.attachFolder(std::move(folder), parent, row);
    emit folderInserted(attached);
    return attached;
}

void BookmarkDocument::renameFolder(Folder* folder, const std::string& name) {
    m_tree.setName(folder, name);
}

// Searches the tree folder by folder, so its cost grows with the number of folders;
// linkEntryRuns() pays it once for all its runs. A node in a detached folder is not found and
// gives null.
Folder* BookmarkDocument::folderOf(const FolderContents* node) const {
    for (Folder* folder = m_tree.firstTopLevel(); folder != nullptr;
         folder = nextFolder(m_tree, folder)) {
        if (m_tree.contentsOf(folder) == node) {
            return folder;
        }
    }
    return nullptr;
}

void BookmarkDocument::reveal(Folder* folder, const std::vector<Entry*>& entries, bool expand) {
    if (folder != nullptr) {
        emit revealRequested(folder, entries, expand);
    }
}
