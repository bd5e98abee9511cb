/*
 * Ties the duplicates view into the window: its commands and menu items, its turn in the list's
 * place, and the merging of another file into the document. registerDuplicateCommands creates the
 * view that the other handlers reach through m_duplicates, so it has to run before any of them
 * can. Finding duplicates parks the selected folder in m_duplicatesReturn, and the view's closed
 * signal brings it back. The address options live in the view's model, where the option commands
 * change them and Merge File reads them. A merge is read into a scratch tree and planned there,
 * and touches the document only in its last step.
 */
#include "document/CommandIds.h"
#include "window/MainWindow.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/DuplicateCommands.h"
#include "document/Resource.h"
#include "document/TreeChangeCommand.h"
#include "duplicates/AddressSettings.h"
#include "folders/FolderPane.h"
#include "formats/DocumentFile.h"
#include "framework/Colors.h"
#include "framework/ErrorText.h"
#include "framework/Prompts.h"
#include "framework/WaitCursor.h"
#include "list/BookmarkListPane.h"
#include "list/DuplicatesView.h"
#include "model/Entities.h"
#include "qtmodel/DuplicatesModel.h"
#include "window/MergeFileDialog.h"
#include "window/PinboxApp.h"

#include <QMenu>

#include <filesystem>
#include <functional>
#include <utility>

// The panes have to exist by now: the list is handed to the view, and the detail pane is the
// receiver of a connection made here.
void MainWindow::registerDuplicateCommands() {
    const PaneContext context{m_doc, *this, m_pinbox.m_iniFile, m_pinbox.m_debugLevel};
    m_duplicates = new DuplicatesView(context, m_list);
    m_duplicates->hide();
    // The options stored in the settings file are in place before a search can start.
    m_duplicates->model().setOptions(readAddressOptions(m_pinbox.m_iniFile));
    // Put away (another folder chosen, or closed): the folder shown before
    // comes back unless another was chosen.
    connect(m_duplicates, &DuplicatesView::closed, this, [this] {
        // The pointer is emptied before the folder is selected, so whatever the selection sets off
        // finds nothing left to restore. If the tree already has a selection, the remembered
        // folder is just dropped.
        if (Folder* folder = std::exchange(m_duplicatesReturn, nullptr);
            folder != nullptr && m_folders->selectedFolder() == nullptr) {
            m_folders->selectFolder(folder);
        }
    });
    // With m_detail as the context object, the connection ends when the detail pane is destroyed,
    // so the lambda is not called for a pane that is gone.
    connect(
        m_duplicates, &DuplicatesView::entryChosen, m_detail,
        [this](Entry* entry, FolderContents* folder) { m_detail->showItem(entry, true, folder); });
    // m_duplicatesReturn is a plain pointer into the tree. It is dropped before a reset, or
    // closing the view later would select a folder that no longer exists.
    connect(&m_doc, &BookmarkDocument::treeAboutToReset, this,
            [this] { m_duplicatesReturn = nullptr; });
    // The signal names a folder by its contents, so the remembered folder is looked up in the tree
    // before the two are compared.
    connect(&m_doc, &BookmarkDocument::folderAboutToGo, this, [this](FolderContents* node) {
        if (m_duplicatesReturn != nullptr && m_doc.tree().contentsOf(m_duplicatesReturn) == node) {
            m_duplicatesReturn = nullptr;
        }
    });

    handleCommand(CommandId::FindDuplicates, [this] { onFindDuplicates(); });
    // Passing null gives the place back to the list. The command is enabled only while the
    // duplicates view is what stands there.
    handleCommand(
        CommandId::CloseDuplicates, [this] { m_list->showInstead(nullptr); },
        enabledWhen([this] { return m_list->shownInstead() == m_duplicates; }));
    handleCommand(CommandId::MergeFile, [this] { onMergeFile(); });

    // The handlers outlive this call, so run and allGroups are captured by value. The same
    // allGroups flag decides in canAct whether the command is enabled.
    auto onGroups = [this](CommandId id, std::function<void(DuplicatesView&)> run, bool allGroups) {
        handleCommand(
            id, [this, run] { run(*m_duplicates); },
            enabledWhen([this, allGroups] { return m_duplicates->canAct(allGroups); }));
    };
    using Which = KeepRule::Which;
    // Each pass registers one set of commands: false gives KeepOldest and its like for the
    // selected groups, true gives KeepOldestAll and its like for all groups. The handlers copy the
    // flag, so each keeps the value of its own pass.
    for (bool all : {false, true}) {
        onGroups(
            all ? CommandId::KeepOldestAll : CommandId::KeepOldest,
            [all](DuplicatesView& view) { view.keepOne(Which::Oldest, all); }, all);
        onGroups(
            all ? CommandId::KeepNewestAll : CommandId::KeepNewest,
            [all](DuplicatesView& view) { view.keepOne(Which::Newest, all); }, all);
        onGroups(
            all ? CommandId::MergeAll : CommandId::MergeGroup,
            [all](DuplicatesView& view) { view.merge(all); }, all);
        onGroups(
            all ? CommandId::NotDuplicateAll : CommandId::NotDuplicate,
            [all](DuplicatesView& view) { view.notDuplicate(all); }, all);
        // Keep One in a folder: the folder of the bookmark pointed at.
        handleCommand(
            all ? CommandId::KeepInFolderAll : CommandId::KeepInFolder,
            [this, all] { m_duplicates->keepOne(Which::InFolder, all); },
            enabledWhen([this] { return m_duplicates->canActOnCurrentMember(); }));
    }
    // Stands outside the loop because it has no form for all groups; it needs a current member.
    handleCommand(
        CommandId::MergeWithTitle, [this] { m_duplicates->mergeWithTitle(); },
        enabledWhen([this] { return m_duplicates->canActOnCurrentMember(); }));

    // One handler serves the whole range. A command's distance from AddressOptionFirst picks the
    // entry of kAddressOptionNames, and the entry's member pointer picks the bool to flip; the
    // third command, at distance 2, flips the option of entry 2. The command ids and the table
    // must therefore keep the same order.
    handleCommandRange(
        CommandId::AddressOptionFirst, CommandId::AddressOptionLast,
        [this](CommandId id) {
            // A copy is changed and handed back through setOptions, so the model gets the new set
            // as a whole.
            AddressOptions options = m_duplicates->model().options();
            bool AddressOptions::*option =
                kAddressOptionNames[offsetOf(id, CommandId::AddressOptionFirst)].option;
            options.*option = !(options.*option);
            // A setting that cannot be written still holds for this session.
            (void)writeAddressOptions(options, m_pinbox.m_iniFile);
            m_duplicates->model().setOptions(options);
        },
        {{}, [this](CommandId id) {
             // The tick is read from the model each time, by the same lookup as above, and so
             // shows the options really in force.
             const AddressOptions& options = m_duplicates->model().options();
             return options.*
                    (kAddressOptionNames[offsetOf(id, CommandId::AddressOptionFirst)].option);
         }});
}

// Drops every connection from the view's signals, so a closed signal sent while the panes are
// being destroyed no longer reaches the lambda that uses m_folders. The view is null if the
// commands were never registered.
void MainWindow::disconnectDuplicates() {
    if (m_duplicates != nullptr) {
        m_duplicates->disconnect();
    }
}

void MainWindow::addDuplicateMenuItems(QMenu* file, QMenu* edit) {
    // Created without a menu, because it belongs in the middle of the File menu and not at its
    // end.
    auto* mergeFile = addCommand(nullptr, CommandId::MergeFile,
                                 duplicateTexts::tr(duplicateTexts::kMenuMergeFile));
    // After Save As, with the other commands that read or write files.
    QList<QAction*> fileItems = file->actions();
    // Inserts before the item at index 4, which makes Merge File the fifth. With four items or
    // fewer the null position makes insertAction append it.
    file->insertAction(fileItems.size() > 4 ? fileItems[4] : nullptr, mergeFile);

    edit->addSeparator();
    addCommand(edit, CommandId::FindDuplicates,
               duplicateTexts::tr(duplicateTexts::kMenuFindDuplicates),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    QMenu* groups = edit->addMenu(duplicateTexts::tr(duplicateTexts::kMenuGroups));
    bindMenu(groups);
    // The same commands on the selected groups and on all of them.
    auto addGroupCommands = [this](QMenu* menu, bool all) {
        QMenu* keep = menu->addMenu(duplicateTexts::tr(duplicateTexts::kMenuKeepOne));
        bindMenu(keep);
        addCommand(keep, all ? CommandId::KeepOldestAll : CommandId::KeepOldest,
                   duplicateTexts::tr(duplicateTexts::kMenuKeepOldest));
        addCommand(keep, all ? CommandId::KeepNewestAll : CommandId::KeepNewest,
                   duplicateTexts::tr(duplicateTexts::kMenuKeepNewest));
        addCommand(keep, all ? CommandId::KeepInFolderAll : CommandId::KeepInFolder,
                   duplicateTexts::tr(duplicateTexts::kMenuKeepInFolder));
        addCommand(menu, all ? CommandId::MergeAll : CommandId::MergeGroup,
                   duplicateTexts::tr(duplicateTexts::kMenuMerge));
        // Merging with a chosen title works on the current member, so the menu for all groups
        // leaves it out.
        if (!all) {
            addCommand(menu, CommandId::MergeWithTitle,
                       duplicateTexts::tr(duplicateTexts::kMenuMergeWithTitle));
        }
        addCommand(menu, all ? CommandId::NotDuplicateAll : CommandId::NotDuplicate,
                   duplicateTexts::tr(duplicateTexts::kMenuNotDuplicate));
    };
    // The commands for the selected groups stand directly in this menu; those for all groups go
    // one level deeper, under the same texts.
    addGroupCommands(groups, false);
    QMenu* all = groups->addMenu(duplicateTexts::tr(duplicateTexts::kMenuAllGroups));
    bindMenu(all);
    addGroupCommands(all, true);
    groups->addSeparator();
    addCommand(groups, CommandId::CloseDuplicates, duplicateTexts::tr(duplicateTexts::kMenuClose));
    QMenu* compare = edit->addMenu(duplicateTexts::tr(duplicateTexts::kMenuCompareAddresses));
    bindMenu(compare);
    // The last id is included: if it lies 3 after the first, four items are made. kOptionTexts is
    // indexed by the same offset as kAddressOptionNames, so a new option needs its place in both.
    for (int offset = 0;
         offset <= offsetOf(CommandId::AddressOptionLast, CommandId::AddressOptionFirst);
         ++offset) {
        addCommand(compare, commandAt(CommandId::AddressOptionFirst, offset),
                   duplicateTexts::tr(duplicateTexts::kOptionTexts[offset]))
            ->setCheckable(true);
    }
}

void MainWindow::onFindDuplicates() {
    // Run again while the view shows, the command must not store the selection a second time: the
    // tree was cleared the first time, and the folder to return to would be lost.
    if (m_list->shownInstead() != m_duplicates) {
        // The tree shows no folder while the rows come from all of them.
        m_duplicatesReturn = m_folders->selectedFolder();
        m_list->showInstead(m_duplicates);
        m_folders->selectionModel()->clear();
    }
    // Runs whether or not the view was already showing, so repeating the command starts the search
    // again.
    m_duplicates->start();
    m_duplicates->setFocus(Qt::ShortcutFocusReason);
}

// Each way out before the last statement leaves the document as it was: no file chosen, the dialog
// cancelled, a read error, a No to the summary, or nothing to change.
void MainWindow::onMergeFile() {
    const QString chosen = Prompts::current().askOpenFileName(this, m_pinbox.m_openFileFilter);
    if (chosen.isEmpty()) {
        return;
    }
    const std::string path = chosen.toStdString();
    MergeFileDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    MergeFileOptions options = dialog.options();
    // The dialog leaves the folder name open. It is the file name without its directory and last
    // extension, so "links.old.html" gives "links.old", with entities encoded.
    options.folderName = encodeEntities(std::filesystem::path(path).stem().string());
    WaitCursor wait;
    const ThemeColors colors = currentThemeColors();
    // Read beside the document, so that a file that cannot be read changes
    // nothing; the plan copies what it brings.
    FolderTree scratch;
    // The scratch tree needs a root of its own for the reader to fill and the plan to start from.
    Folder* root = insertFolder(scratch, strings::kRootFolder, FolderKind::Root, kTopLevel, colors);
    // Any file File > Open takes: a bookmark file, XBEL, JSON, CSV, Markdown.
    pinbox::IoResult read = readDocumentFile(path, scratch, root, colors);
    if (!read) {
        Prompts::current().showError(this, fileErrorText(path, read));
        return;
    }
    // Uses the address options now set in the view's model, so a merge compares addresses by the
    // same settings as the duplicates view.
    MergeFilePlan plan =
        planMergeFile(m_doc.tree(), m_doc.rootFolder(), scratch, root,
                      AddressNormaliser(m_duplicates->model().options()), options, colors);
    const MergeFileSummary& counts = plan.summary;
    // Each arg call fills the lowest numbered marker still left, so the order here has to match
    // the numbering in the text.
    const QString summary = duplicateTexts::tr(duplicateTexts::kMergeSummary)
                                .arg(counts.added)
                                .arg(counts.leftOut)
                                .arg(counts.merged)
                                .arg(counts.foldersAdded)
                                .arg(counts.foldersMatched);
    // The question comes first, so the counts are shown even when there is nothing to add. An
    // empty change then ends here and no command is executed.
    if (!Prompts::current().askYesNo(this, summary) || plan.change.isEmpty()) {
        return;
    }
    // The whole merge is a single command. The change is moved out of the plan, which is not used
    // after this.
    m_doc.execute(new TreeChangeCommand(m_doc, std::move(plan.change),
                                        duplicateTexts::tr(duplicateTexts::kCmdMergeFile)));
}
