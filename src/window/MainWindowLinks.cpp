// The link check's commands: Check Links over the whole file (Edit menu) or
// a folder (the folder menu), the option to check again what was checked
// within the day, Update Address and the filter of the list's problems.

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/LinkCommands.h"
#include "folders/FolderPane.h"
#include "list/BookmarkListPane.h"
#include "platform/IniFile.h"
#include "qtmodel/ListRowModel.h"
#include "qtmodel/SearchHitsModel.h"
#include "window/LinkCheckView.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QListView>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>

namespace {

constexpr int kDefaultTimeoutSeconds = 15;
constexpr int kLongestTimeoutSeconds = 600;

} // namespace

void MainWindow::registerLinkCommands(QMenu* edit) {
    const std::string& ini = m_pinbox.m_iniFile;
    int seconds = readIniInt("LinkCheck", "Timeout", kDefaultTimeoutSeconds, ini);
    // Holds a value from the settings file to 1 to 600 seconds: 0 becomes 1 and 1000 becomes 600.
    // The product in milliseconds below is then at most 600000 and fits an int.
    seconds = std::clamp(seconds, 1, kLongestTimeoutSeconds);
    m_linkCheck = new LinkCheckView(m_doc, *statusBar(), seconds * 1000, this);
    m_linkCheck->stopOnClose(this);
    // The list shows either a folder's rows or search hits, in either of two views, so both models
    // and both views are attached.
    m_linkCheck->attachList({&m_list->folderRows(), &m_list->hitRows()},
                            {m_list->listView(), m_list->detailsView()});

    // Shared by the two folder commands. It also keeps a null folder from reaching check, where
    // null stands for the whole file.
    auto folderChosen = enabledWhen([this] { return m_folders->selectedFolder() != nullptr; });
    // No folder means the whole file; the flag takes in the subfolders.
    handleCommand(CommandId::CheckLinksFile, [this] { m_linkCheck->check(nullptr, true); });
    handleCommand(
        CommandId::CheckLinksFolder,
        [this] { m_linkCheck->check(m_folders->selectedFolder(), false); }, folderChosen);
    handleCommand(
        CommandId::CheckLinksSubfolders,
        [this] { m_linkCheck->check(m_folders->selectedFolder(), true); }, folderChosen);
    // The handler flips the setting in the link check view and the tick is read back from there,
    // so the menu holds no state of its own.
    handleCommand(
        CommandId::CheckAllLinks, [this] { m_linkCheck->setCheckAll(!m_linkCheck->checkAll()); },
        checkedWhen([this] { return m_linkCheck->checkAll(); }));
    // One moved entry in the selection is enough to enable this, and the whole selection is then
    // handed over, entries that have not moved included.
    handleCommand(
        CommandId::UpdateAddress,
        [this] { m_linkCheck->updateAddresses(m_list->selectedEntries()); },
        enabledWhen([this] { return m_list->anySelectedEntry(&LinkCheckView::isMoved); }));
    handleCommand(
        CommandId::LinkProblemsOnly,
        [this] { m_linkCheck->setProblemsOnly(!m_linkCheck->problemsOnly()); },
        checkedWhen([this] { return m_linkCheck->problemsOnly(); }));
    // Pause and Stop share this condition, so they are enabled and disabled together.
    auto running = enabledWhen([this] { return m_linkCheck->isRunning(); });
    handleCommand(
        CommandId::PauseLinkCheck, [this] { m_linkCheck->togglePause(); }, running);
    handleCommand(
        CommandId::StopLinkCheck, [this] { m_linkCheck->stop(); }, running);

    auto text = [](const char* source) { return linktexts::tr(source); };
    edit->addSeparator();
    QMenu* links = edit->addMenu(text(linktexts::kMenuLinks));
    bindMenu(links);
    addCommand(links, CommandId::CheckLinksFile, text(linktexts::kMenuCheckLinks));
    // An action has to be checkable before it can show the tick that checkedWhen supplies; the
    // problems filter below needs the same.
    addCommand(links, CommandId::CheckAllLinks, text(linktexts::kMenuCheckAll))->setCheckable(true);
    links->addSeparator();
    addCommand(links, CommandId::PauseLinkCheck, text(linktexts::kMenuPause));
    addCommand(links, CommandId::StopLinkCheck, text(linktexts::kMenuStop));
    links->addSeparator();
    addCommand(links, CommandId::UpdateAddress, text(linktexts::kMenuUpdateAddress));
    addCommand(links, CommandId::LinkProblemsOnly, text(linktexts::kMenuProblemsOnly))
        ->setCheckable(true);
}
