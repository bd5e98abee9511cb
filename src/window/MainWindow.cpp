#include "window/MainWindow.h"
#include "list/DuplicatesView.h"
#include "window/LinkCheckView.h"

#include "browser/CurrentPage.h"
#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/LooksTexts.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/SettingsWrite.h"
#include "list/BookmarkListPane.h"
#include "model/FolderContents.h"
#include "platform/IniFile.h"
#include "qtmodel/EntryRowModel.h"
#include "res/Images.h"
#include "window/BrowserPageFetch.h"
#include "window/BrowserStoreCommands.h"
#include "window/PinboxApp.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr const char* kSettings = "Settings";
constexpr std::size_t kSettingBuffer = 512;
constexpr int kMinimumPaneHeight = 10;

// Show commands of a stored window placement.
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;

// A window counts as reachable on a screen when this much of it, or all of
// it when smaller, lies on the screen, with its top edge not above the
// screen's top edge, where the title bar would be lost.
constexpr int kReachableWidth = 100;
constexpr int kReachableHeight = 50;

bool reachable(const QRect& window, const QRect& area) {
    QRect visible = window.intersected(area);
    return window.top() >= area.top() &&
           visible.width() >= std::min(window.width(), kReachableWidth) &&
           visible.height() >= std::min(window.height(), kReachableHeight);
}

int gap(int low, int high, int areaLow, int areaHigh) {
    return std::max({0, areaLow - high, low - areaHigh});
}

// A window reachable on no screen goes wholly onto the nearest one, keeping
// its size where the screen is large enough.
QRect fitOntoScreens(const QRect& window, const QList<QRect>& areas) {
    const QRect* nearest = nullptr;
    long long best = 0;
    for (const QRect& area : areas) {
        if (reachable(window, area)) {
            return window;
        }
        long long dx = gap(window.left(), window.right(), area.left(), area.right());
        long long dy = gap(window.top(), window.bottom(), area.top(), area.bottom());
        if (nearest == nullptr || dx * dx + dy * dy < best) {
            nearest = &area;
            best = dx * dx + dy * dy;
        }
    }
    if (nearest == nullptr) {
        return window;
    }
    QSize size = window.size().boundedTo(nearest->size());
    int x = std::clamp(window.left(), nearest->left(), nearest->right() + 1 - size.width());
    int y = std::clamp(window.top(), nearest->top(), nearest->bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

} // namespace

MainWindow::MainWindow(PinboxApp& app, BookmarkDocument& doc)
    : FrameWindow(app), m_pinbox(app), m_doc(doc) {
    setWindowIcon(appIcon());
    loadWindowPlacement();
    createPanes();
    onCreate();
    buildMenus();
    followCommandStates();
    updateCaption();
}

void MainWindow::followCommandStates() {
    // Undo, redo and a save change what the document holds and its path.
    QUndoStack& stack = m_doc.undoStack();
    updateStatesOn(&stack, &QUndoStack::indexChanged);
    updateStatesOn(&stack, &QUndoStack::cleanChanged);
    updateStatesOn(&stack, &QUndoStack::canUndoChanged);
    updateStatesOn(&stack, &QUndoStack::canRedoChanged);
    updateStatesOn(&m_doc, &BookmarkDocument::modifiedChanged);
    updateStatesOn(&m_doc, &BookmarkDocument::treeReset);
    updateStatesOn(m_linkCheck, &LinkCheckView::checkEnded);
    updateStatesOn(m_duplicates, &DuplicatesView::closed);
    updateCommandStates();
}

MainWindow::~MainWindow() {
    disconnectDuplicates();
}

void MainWindow::loadWindowPlacement() {
    const std::string& ini = m_pinbox.m_iniFile;
    std::string text =
        readIniString(kSettings, "WindowPos", "0:1:-1:-1:-1:-1:0:0:171:740", kSettingBuffer, ini);
    int v[10];
    // Coordinates past what a window can have are taken as the default, so
    // that no size computed from them overflows.
    if (!text.empty() &&
        scanIniInts(text, "0:1:-1:-1:-1:-1:0:0:171:740", v, 10, QWIDGETSIZE_MAX) == 10) {
        move(v[6], v[7]);
        resize(v[8] - v[6], v[9] - v[7]);
        // The default rectangle stands for no placement of the user's.
        m_placementStored = v[6] != 0 || v[7] != 0 || v[8] != 171 || v[9] != 740;
        if (v[1] == kShowMinimized || v[1] == 6 || v[1] == 7) {
            m_showState = Qt::WindowMinimized;
        } else if (v[1] == kShowMaximized) {
            m_showState = Qt::WindowMaximized;
        }
    }

    for (QSize& size : m_sizePane) {
        size = QSize(0, 0);
    }
    text =
        readIniString(kSettings, "WindowPanePos", "159:272:159:302:159:102", kSettingBuffer, ini);
    int p[6] = {0, 0, 0, 0, 0, 0};
    if (!text.empty()) {
        scanIniInts(text, "159:272:159:302:159:102", p, 6, QWIDGETSIZE_MAX);
    }
    for (int row = 0; row < 3; ++row) {
        m_sizePane[static_cast<std::size_t>(row)] = QSize(p[row * 2], p[row * 2 + 1]);
    }
}

void MainWindow::createPanes() {
    m_wndSplitter = new PaneSplitter(Qt::Vertical, this);
    m_wndSplitter->setChildrenCollapsible(true);
    const PaneContext context{m_doc, *this, m_pinbox.m_iniFile, m_pinbox.m_debugLevel};
    m_folders = new FolderPane(context);
    m_list = new BookmarkListPane(context);
    m_detail = new DetailPane(context);
    connectPanes();
    int row = 0;
    for (QWidget* pane : {static_cast<QWidget*>(m_folders), static_cast<QWidget*>(m_list),
                          static_cast<QWidget*>(m_detail)}) {
        pane->setMinimumHeight(kMinimumPaneHeight);
        m_wndSplitter->addWidget(pane);
        // The detail pane takes whatever height the others leave.
        m_wndSplitter->setStretchFactor(row, row == 2 ? 1 : 0);
        ++row;
    }
    m_wndSplitter->setAccessibleName(strings::tr(strings::kAccPanes));
    m_wndSplitter->handle(1)->setAccessibleName(strings::tr(strings::kAccFolderListHandle));
    m_wndSplitter->handle(2)->setAccessibleName(strings::tr(strings::kAccListDetailHandle));
    setCentralWidget(m_wndSplitter);
    addPane(m_folders, m_folders);
    addPane(m_list, m_list);
    addPane(m_detail, m_detail);
}

void MainWindow::connectPanes() {
    FolderPane* folders = m_folders;
    BookmarkListPane* list = m_list;
    DetailPane* detail = m_detail;
    connect(folders, &FolderPane::currentFolderChanged, list, &BookmarkListPane::showFolder);
    connect(folders, &FolderPane::folderRevealed, list, &BookmarkListPane::onFolderRevealed);
    connect(folders, &FolderPane::entryFound, list, &BookmarkListPane::selectFoundRow);
    connect(folders, &FolderPane::folderChosen, detail,
            [detail](FolderContents* node) { detail->showItem(node->m_record, false, node); });
    connect(
        list, &BookmarkListPane::entryChosen, detail,
        [detail](Entry* entry, FolderContents* folder) { detail->showItem(entry, true, folder); });
    // The tree shows no folder while a search's rows come from all of them.
    connect(list, &BookmarkListPane::searchStarted, folders, [folders, list] {
        list->setSearchReturn(folders->selectedFolder());
        folders->selectionModel()->clear();
    });
    connect(list, &BookmarkListPane::folderRequested, folders, &FolderPane::selectFolder);
    folders->setDraggedRows([list]() -> const EntryRowModel* { return &list->rowModel(); });
}

void MainWindow::onCreate() {
    const std::string& ini = m_pinbox.m_iniFile;
    m_loadLastFile = readIniInt(kSettings, "LoadLastFile", 1, ini) != 0;
    writeSetting(kSettings, "LoadLastFile", m_loadLastFile, ini);
    m_topMost = readIniInt(kSettings, "TopMost", 0, ini) != 0;
    writeSetting(kSettings, "TopMost", m_topMost, ini);
    applyTopMost();

    handleCommand(
        CommandId::LoadLastFile, [this] { onLoadLastFile(); },
        checkedWhen([this] { return m_loadLastFile; }));
    handleCommand(
        CommandId::TopMost, [this] { onTopMost(); }, checkedWhen([this] { return m_topMost; }));
    handleCommandRange(CommandId::ViewLargeIcons, CommandId::ViewDetails,
                       [this](CommandId id) { onViewStyle(id); },
                       {{}, [this](CommandId id) {
                            return m_list->viewType() ==
                                   ListViewType(offsetOf(id, CommandId::ViewLargeIcons));
                        }});
    handleCommand(
        CommandId::UseImage, [this] { onUseImage(); },
        checkedWhen([this] { return m_list->useImage(); }));
    handleCommand(
        CommandId::AddressColumn, [this] { m_list->showUrlColumn(!m_list->urlColumnShown()); },
        checkedWhen([this] { return m_list->urlColumnShown(); }));
    handleCommand(
        CommandId::ThemeColours,
        [this] { m_list->showThemeColours(!m_list->rowModel().themeColours()); },
        checkedWhen([this] { return m_list->rowModel().themeColours(); }));
    handleCommand(CommandId::QuickSearch, [this] {
        m_list->searchField()->setFocus(Qt::ShortcutFocusReason);
        m_list->searchField()->selectAll();
    });
    registerFindCommands();
    registerBrowserCommands();
    registerDuplicateCommands();
    m_stores = new BrowserStoreCommands(*this, m_doc);
    m_stores->registerCommands([this](CommandId first, CommandId last, auto run, auto update) {
        handleCommandRange(first, last, std::move(run), std::move(update));
    });
    handleCommand(CommandId::MoveSplitter, [this] { m_wndSplitter->focusHandle(); });
    handleCommand(CommandId::NextPane, [this] { moveToPane(1); });
    handleCommand(CommandId::PreviousPane, [this] { moveToPane(-1); });
    registerKeyCommands();
}

void MainWindow::buildMenus() {
    auto text = [](const char* source) { return strings::tr(source); };
    menuBar()->setAccessibleName(text(strings::kAccMenuBar));
    QMenu* file = menuBar()->addMenu(text(strings::kMenuFile));
    bindMenu(file);
    addCommand(file, CommandId::FileNew, text(strings::kMenuNew), QKeySequence(QKeySequence::New));
    addCommand(file, CommandId::FileOpen, text(strings::kMenuOpen),
               QKeySequence(QKeySequence::Open));
    addCommand(file, CommandId::FileSave, text(strings::kMenuSave),
               QKeySequence(QKeySequence::Save));
    addCommand(file, CommandId::FileSaveAs, text(strings::kMenuSaveAs));
    file->addSeparator();
    m_stores->addMenuItems(file);
    file->addSeparator();
    QMenu* reopen = file->addMenu(text(strings::kMenuReopen));
    bindMenu(reopen);
    for (int offset = 0; offset <= offsetOf(CommandId::ReopenLast, CommandId::ReopenFirst);
         ++offset) {
        // Each by its first letter, which no two share.
        addCommand(reopen, commandAt(CommandId::ReopenFirst, offset),
                   QStringLiteral("&") + QString::fromUtf8(strings::kReopenEncodings[offset]));
    }
    file->addSeparator();
    addCommand(file, CommandId::LoadLastFile, text(strings::kMenuLoadLastFile))->setCheckable(true);
    file->addSeparator();
    QAction* recent = file->addAction(text(strings::kMenuRecentFiles));
    setRecentFilePlaceholder(file, recent);
    file->addSeparator();
    addCommand(file, CommandId::Exit, text(strings::kMenuExit));

    // The stack keeps the items' names and enabled states up to date.
    QMenu* edit = menuBar()->addMenu(text(strings::kMenuEdit));
    m_undoAction = m_doc.undoStack().createUndoAction(this, text(strings::kMenuUndo));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = m_doc.undoStack().createRedoAction(this, text(strings::kMenuRedo));
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The stack's own undo and redo would skip an edit still pending.
    disconnect(m_undoAction, &QAction::triggered, &m_doc.undoStack(), &QUndoStack::undo);
    disconnect(m_redoAction, &QAction::triggered, &m_doc.undoStack(), &QUndoStack::redo);
    connect(m_undoAction, &QAction::triggered, this, [this] { m_doc.undo(); });
    connect(m_redoAction, &QAction::triggered, this, [this] { m_doc.redo(); });
    for (QAction* action : {m_undoAction, m_redoAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        edit->addAction(action);
    }
    commands().adopt(CommandId::Undo, m_undoAction);
    commands().adopt(CommandId::Redo, m_redoAction);
    edit->addSeparator();
    bindMenu(edit);
    addCommand(edit, CommandId::Cut, text(strings::kMenuCut), QKeySequence(QKeySequence::Cut));
    addCommand(edit, CommandId::Copy, text(strings::kMenuCopy), QKeySequence(QKeySequence::Copy));
    addCommand(edit, CommandId::Paste, text(strings::kMenuPaste),
               QKeySequence(QKeySequence::Paste));
    edit->addSeparator();
    addCommand(edit, CommandId::Find, text(strings::kMenuEditFind),
               QKeySequence(QKeySequence::Find));
    addDuplicateMenuItems(file, edit);
    registerLinkCommands(edit);

    QMenu* view = menuBar()->addMenu(text(strings::kMenuView));
    bindMenu(view);
    // Options are announced with their state, off as well as on; the view
    // styles exclude each other.
    auto* styles = new QActionGroup(view);
    styles->setExclusive(true);
    styles->addAction(addCommand(view, CommandId::ViewList, text(strings::kMenuViewList)));
    styles->addAction(addCommand(view, CommandId::ViewDetails, text(strings::kMenuViewDetails)));
    QList<QAction*> options = styles->actions();
    options << addCommand(view, CommandId::AddressColumn, text(strings::kMenuUrlColumn));
    options << addCommand(view, CommandId::ThemeColours, looks::tr(looks::kMenuThemeColours));
    view->addSeparator();
    options << addCommand(view, CommandId::TopMost, text(strings::kMenuTopMost));
    options << addCommand(view, CommandId::UseImage, text(strings::kMenuUseImage));
    for (QAction* option : options) {
        option->setCheckable(true);
    }
    view->addSeparator();
    addCommand(view, CommandId::MoveSplitter, text(strings::kMenuMoveSplitter));

    QMenu* help = menuBar()->addMenu(text(strings::kMenuHelp));
    bindMenu(help);
    addCommand(help, CommandId::About, text(strings::kMenuAbout));

    addCommand(nullptr, CommandId::NextPane, QString(), QKeySequence(Qt::Key_F6));
    addCommand(nullptr, CommandId::PreviousPane, QString(), QKeySequence(Qt::SHIFT | Qt::Key_F6));
    // Ctrl+F is the find dialog's; Ctrl+K searches as in the browsers.
    addCommand(nullptr, CommandId::QuickSearch, QString(), QKeySequence(Qt::CTRL | Qt::Key_K));
}

void MainWindow::showWindow() {
    // A placement stored on a screen that is no longer there.
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(screen->availableGeometry());
    }
    const QRect stored(pos(), size());
    QRect fitted = fitOntoScreens(stored, areas);
    // The screen it is on: the first start's size fits it, and a stored
    // size larger than it is brought within it.
    const QScreen* on = QGuiApplication::screenAt(fitted.center());
    if (on == nullptr) {
        on = QGuiApplication::primaryScreen();
    }
    if (on != nullptr) {
        const QRect area = on->availableGeometry();
        const QSize wanted = m_placementStored ? fitted.size() : firstSize(area);
        const QSize size = wanted.boundedTo(area.size());
        if (size != fitted.size()) {
            fitted.setSize(size);
            fitted.moveLeft(
                std::clamp(fitted.left(), area.left(), area.right() + 1 - size.width()));
            fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() + 1 - size.height()));
        }
    }
    if (fitted != stored) {
        move(fitted.topLeft());
        resize(fitted.size());
        m_frameToFit = true;
    }
    if (m_showState == Qt::WindowMaximized) {
        showMaximized();
    } else if (m_showState == Qt::WindowMinimized) {
        showMinimized();
    } else {
        show();
    }
}

QSize MainWindow::firstSize(const QRect& area) const {
    // The frame's edges and title bar are not known before it shows: room
    // is left for them.
    const QFontMetrics metrics = fontMetrics();
    const int frameRoom = metrics.height() * 3;
    const int width = std::max(menuBar()->sizeHint().width() + metrics.averageCharWidth() * 4,
                               metrics.averageCharWidth() * 64);
    const int height = std::max(740, metrics.height() * 40);
    return QSize(std::min(width, area.width() - frameRoom / 2),
                 std::min(height, area.height() - frameRoom));
}

void MainWindow::showEvent(QShowEvent* event) {
    FrameWindow::showEvent(event);
    if (!m_paneSizesApplied) {
        m_paneSizesApplied = true;
        applyPaneSizes();
    }
}

void MainWindow::moveEvent(QMoveEvent* event) {
    FrameWindow::moveEvent(event);
    noteFrameOffset();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    FrameWindow::resizeEvent(event);
    noteFrameOffset();
}

void MainWindow::noteFrameOffset() {
    if (!isVisible() || windowState() != Qt::WindowNoState) {
        return;
    }
    m_normalFrameOffset = geometry().topLeft() - frameGeometry().topLeft();
    // A window moved onto a screen before its frame was known: once the
    // frame is there, it is moved in by what the frame sticks out.
    const QRect frame = frameGeometry();
    if (m_frameToFit && frame != geometry() && screen() != nullptr) {
        m_frameToFit = false;
        const QRect area = screen()->availableGeometry();
        QPoint shift(std::max(0, area.left() - frame.left()),
                     std::max(0, area.top() - frame.top()));
        if (shift.x() == 0) {
            shift.setX(std::min(0, area.right() - frame.right()));
        }
        if (shift.y() == 0) {
            shift.setY(std::min(0, area.bottom() - frame.bottom()));
        }
        if (!shift.isNull()) {
            move(pos() + shift);
        }
    }
}

void MainWindow::applyPaneSizes() {
    // A row above the last whose height is under the minimum is hidden; the
    // last row takes the rest. Every row shown gets at least the height its
    // content needs to be used, and heights stored for a larger window (or
    // another scale) that leave the last row less are scaled down to fit.
    const std::array<QWidget*, 3> panes{m_folders, m_list, m_detail};
    std::array<int, 3> least{};
    for (std::size_t row = 0; row < panes.size(); ++row) {
        least[row] = std::max({kMinimumPaneHeight, panes[row]->minimumSizeHint().height(),
                               2 * panes[row]->fontMetrics().height()});
    }
    // The detail pane keeps a few lines for the address and comment.
    least[2] = std::max(least[2], 4 * fontMetrics().height());
    int top = m_sizePane[0].height() < kMinimumPaneHeight
                  ? 0
                  : std::max(least[0], m_sizePane[0].height());
    int middle = m_sizePane[1].height() < kMinimumPaneHeight
                     ? 0
                     : std::max(least[1], m_sizePane[1].height());
    const int total = m_wndSplitter->height() - 2 * m_wndSplitter->handleWidth();
    const int room = std::max(0, total - least[2]);
    if (top + middle > room) {
        const double scale = static_cast<double>(room) / (top + middle);
        const int scaledTop = top == 0 ? 0 : std::max(least[0], static_cast<int>(top * scale));
        const int scaledMiddle =
            middle == 0 ? 0 : std::max(least[1], static_cast<int>(middle * scale));
        // What the least heights added, the other row gives back as far as
        // its own least allows.
        int excess = scaledTop + scaledMiddle - room;
        const int fromTop = top == 0 ? 0 : std::clamp(scaledTop - least[0], 0, std::max(0, excess));
        excess -= fromTop;
        const int fromMiddle =
            middle == 0 ? 0 : std::clamp(scaledMiddle - least[1], 0, std::max(0, excess));
        excess -= fromMiddle;
        if (excess <= 0) {
            top = scaledTop - fromTop;
            middle = scaledMiddle - fromMiddle;
        } else {
            // Not even the least heights fit: the room is shared as they are.
            const int wanted = top + middle;
            top = static_cast<int>(static_cast<long long>(room) * top / wanted);
            middle = room - top;
        }
    }
    m_wndSplitter->setSizes({top, middle, std::max(0, total - top - middle)});
}

void MainWindow::applyTopMost() {
    bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, m_topMost);
    if (visible) {
        show();
    }
}

void MainWindow::onViewStyle(CommandId id) {
    int index = offsetOf(id, CommandId::ViewLargeIcons);
    if (index < 0 || index > 3) {
        index = 3;
    }
    m_list->setViewType(ListViewType(index));
    writeSetting(kSettings, "ListStyleID", index, m_pinbox.m_iniFile);
}

void MainWindow::onLoadLastFile() {
    m_loadLastFile = !m_loadLastFile;
    writeSetting(kSettings, "LoadLastFile", m_loadLastFile, m_pinbox.m_iniFile);
}

void MainWindow::onTopMost() {
    m_topMost = !m_topMost;
    writeSetting(kSettings, "TopMost", m_topMost, m_pinbox.m_iniFile);
    applyTopMost();
}

void MainWindow::onUseImage() {
    m_list->setUseImage(!m_list->useImage());
    writeSetting(kSettings, "UseImage", m_list->useImage(), m_pinbox.m_iniFile);
}

bool MainWindow::onClose() {
    if (!FrameWindow::onClose()) {
        return false;
    }
    saveWindowPlacement();
    return true;
}

void MainWindow::saveWindowPlacement() {
    int show = 1;
    if (isMinimized()) {
        show = kShowMinimized;
    } else if (isMaximized()) {
        show = kShowMaximized;
    }
    // The normal rectangle: where the window's frame starts, and its size.
    // Away from the normal state only the inside of the window is known, so
    // the frame's edges are taken off as they were when it was last normal;
    // otherwise each maximised close would store it one title bar lower.
    QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    QPoint origin = isMaximized() || isMinimized() ? normal.topLeft() - m_normalFrameOffset : pos();
    char text[256];
    std::snprintf(text, sizeof text, "%i:%i:%i:%i:%i:%i:%i:%i:%i:%i", 0, show, -1, -1, -1, -1,
                  origin.x(), origin.y(), origin.x() + normal.width(),
                  origin.y() + normal.height());
    writeSetting(kSettings, "WindowPos", text, m_pinbox.m_iniFile);

    QList<int> heights = m_wndSplitter->sizes();
    int width = m_wndSplitter->width();
    std::snprintf(text, sizeof text, "%i:%i:%i:%i:%i:%i", width, heights.value(0), width,
                  heights.value(1), width, heights.value(2));
    writeSetting(kSettings, "WindowPanePos", text, m_pinbox.m_iniFile);
}

void MainWindow::registerBrowserCommands() {
    m_pageFetch = new BrowserPageFetch(m_pinbox.m_browserPages, this);
    connect(m_pageFetch, &BrowserPageFetch::answered, this, &MainWindow::insertBrowserPage);
    handleCommand(CommandId::InsertBrowserPage, [this] { onInsertBrowserBookmark(); });
}

void MainWindow::onInsertBrowserBookmark() {
    m_pageFetch->request(m_pinbox.m_debugLevel != 0);
}

void MainWindow::insertBrowserPage(const std::optional<pinbox::BrowserPage>& page) {
    if (!page) {
        return;
    }
    m_list->insertEntry(BookmarkDocument::newEntryFromLink(page->address, page->title),
                        strings::kCmdInsertBrowserPage);
}
