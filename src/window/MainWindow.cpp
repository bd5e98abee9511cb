#include "window/MainWindow.h"

#include "browser/CurrentPage.h"
#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/SettingsWrite.h"
#include "list/BookmarkListPane.h"
#include "model/FolderContents.h"
#include "platform/PrivateProfile.h"
#include "qtmodel/FolderTreeModel.h"
#include "res/Images.h"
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

bool Reachable(const QRect& window, const QRect& area) {
    QRect visible = window.intersected(area);
    return window.top() >= area.top() &&
           visible.width() >= std::min(window.width(), kReachableWidth) &&
           visible.height() >= std::min(window.height(), kReachableHeight);
}

int Gap(int low, int high, int areaLow, int areaHigh) {
    return std::max({0, areaLow - high, low - areaHigh});
}

// A window reachable on no screen goes wholly onto the nearest one, keeping
// its size where the screen is large enough.
QRect FitOntoScreens(const QRect& window, const QList<QRect>& areas) {
    const QRect* nearest = nullptr;
    long long best = 0;
    for (const QRect& area : areas) {
        if (Reachable(window, area)) {
            return window;
        }
        long long dx = Gap(window.left(), window.right(), area.left(), area.right());
        long long dy = Gap(window.top(), window.bottom(), area.top(), area.bottom());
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
    setWindowIcon(AppIcon());
    LoadWindowPlacement();
    OnCreateClient();
    OnCreate();
    BuildMenus();
    UpdateCaption();
}

MainWindow::~MainWindow() {
    // A frame destroyed without closing still ends its DDE instance.
    if (m_ddeInst != 0) {
        ddeUninitialize(m_ddeInst);
    }
}

void MainWindow::LoadWindowPlacement() {
    const std::string& ini = m_pinbox.m_iniFile;
    std::string text = privateProfileString(kSettings, "WindowPos", "0:1:-1:-1:-1:-1:0:0:171:740",
                                            kSettingBuffer, ini);
    int v[10];
    // Coordinates past what a window can have are taken as the default, so
    // that no size computed from them overflows.
    if (!text.empty() &&
        scanProfileInts(text, "0:1:-1:-1:-1:-1:0:0:171:740", v, 10, QWIDGETSIZE_MAX) == 10) {
        move(v[6], v[7]);
        resize(v[8] - v[6], v[9] - v[7]);
        if (v[1] == kShowMinimized || v[1] == 6 || v[1] == 7) {
            m_showState = Qt::WindowMinimized;
        } else if (v[1] == kShowMaximized) {
            m_showState = Qt::WindowMaximized;
        }
    }

    for (QSize& size : m_sizePane) {
        size = QSize(0, 0);
    }
    text = privateProfileString(kSettings, "WindowPanePos", "159:272:159:302:159:102",
                                kSettingBuffer, ini);
    int p[6] = {0, 0, 0, 0, 0, 0};
    if (!text.empty()) {
        scanProfileInts(text, "159:272:159:302:159:102", p, 6, QWIDGETSIZE_MAX);
    }
    for (int row = 0; row < 3; ++row) {
        m_sizePane[static_cast<std::size_t>(row)] = QSize(p[row * 2], p[row * 2 + 1]);
    }
}

void MainWindow::OnCreateClient() {
    m_wndSplitter = new PaneSplitter(Qt::Vertical, this);
    m_wndSplitter->setChildrenCollapsible(true);
    const PaneContext context{m_doc, *this, m_pinbox.m_iniFile, m_pinbox.m_debugLevel};
    m_folders = new FolderPane(context);
    m_list = new BookmarkListPane(context);
    m_detail = new DetailPane(context);
    ConnectPanes();
    int row = 0;
    for (QWidget* pane : {static_cast<QWidget*>(m_folders), static_cast<QWidget*>(m_list),
                          static_cast<QWidget*>(m_detail)}) {
        pane->setMinimumHeight(kMinimumPaneHeight);
        m_wndSplitter->addWidget(pane);
        // The detail pane takes whatever height the others leave.
        m_wndSplitter->setStretchFactor(row, row == 2 ? 1 : 0);
        ++row;
    }
    m_wndSplitter->setAccessibleName(strings::Tr(strings::kAccPanes));
    m_wndSplitter->handle(1)->setAccessibleName(strings::Tr(strings::kAccFolderListHandle));
    m_wndSplitter->handle(2)->setAccessibleName(strings::Tr(strings::kAccListDetailHandle));
    setCentralWidget(m_wndSplitter);
    AddPane(m_folders, m_folders);
    AddPane(m_list, m_list);
    AddPane(m_detail, m_detail);
}

void MainWindow::ConnectPanes() {
    FolderPane* folders = m_folders;
    BookmarkListPane* list = m_list;
    DetailPane* detail = m_detail;
    connect(folders, &FolderPane::currentFolderChanged, list, &BookmarkListPane::ShowFolder);
    connect(folders, &FolderPane::folderRevealed, list, &BookmarkListPane::OnFolderRevealed);
    connect(folders, &FolderPane::entryFound, list, &BookmarkListPane::SelectFoundRow);
    connect(folders, &FolderPane::folderChosen, detail,
            [detail](FolderContents* node) { detail->ShowItem(node->m_record, false, node); });
    connect(
        list, &BookmarkListPane::entryChosen, detail,
        [detail](Entry* entry, FolderContents* folder) { detail->ShowItem(entry, true, folder); });
    // The tree shows no folder while a search's rows come from all of them.
    connect(list, &BookmarkListPane::searchStarted, folders, [folders, list] {
        list->SetSearchReturn(folders->GetSelectedItem());
        folders->selectionModel()->clear();
    });
    connect(list, &BookmarkListPane::folderRequested, folders, &FolderPane::SelectItem);
    folders->SetDraggedRows(&list->Rows());
    list->FollowFolders(folders->Model());
}

void MainWindow::OnCreate() {
    // Without a client-only DDE instance the window is not created.
    if (ddeInitialize(&m_ddeInst, DdeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        m_ddeInst = 0;
        m_createFailed = true;
        return;
    }
    const std::string& ini = m_pinbox.m_iniFile;
    m_loadLastFile = privateProfileInt(kSettings, "LoadLastFile", 1, ini) != 0;
    writeSetting(kSettings, "LoadLastFile", m_loadLastFile, ini);
    m_topMost = privateProfileInt(kSettings, "TopMost", 0, ini) != 0;
    writeSetting(kSettings, "TopMost", m_topMost, ini);
    ApplyTopMost();

    OnCommand(
        ID_LOAD_LAST_FILE, [this] { OnLoadLastFile(); },
        [this](CommandState& ui) { ui.SetCheck(m_loadLastFile); });
    OnCommand(
        ID_TOP_MOST, [this] { OnTopMost(); }, [this](CommandState& ui) { ui.SetCheck(m_topMost); });
    OnCommandRange(
        ID_VIEW_LARGEICON, ID_VIEW_DETAILS, [this](int id) { OnViewStyle(id); },
        [this](CommandState& ui) {
            ui.SetCheck(m_list->GetViewType() == ListViewType(ui.m_id - ID_VIEW_LARGEICON));
        });
    OnCommand(
        ID_USE_IMAGE, [this] { OnUseImage(); },
        [this](CommandState& ui) { ui.SetCheck(m_list->UseImage()); });
    OnCommand(
        ID_VIEW_URL_COLUMN, [this] { m_list->ShowUrlColumn(!m_list->UrlColumnShown()); },
        [this](CommandState& ui) { ui.SetCheck(m_list->UrlColumnShown() ? 1 : 0); });
    OnCommand(ID_QUICK_SEARCH, [this] {
        m_list->SearchField()->setFocus(Qt::ShortcutFocusReason);
        m_list->SearchField()->selectAll();
    });
    RegisterFindCommands();
    RegisterBrowserCommands();
    OnCommand(ID_MOVE_SPLITTER, [this] { m_wndSplitter->FocusHandle(); });
    OnCommand(ID_NEXT_PANE, [this] { MoveToPane(1); });
    OnCommand(ID_PREV_PANE, [this] { MoveToPane(-1); });
}

void MainWindow::BuildMenus() {
    auto text = [](const char* source) { return strings::Tr(source); };
    menuBar()->setAccessibleName(text(strings::kAccMenuBar));
    QMenu* file = menuBar()->addMenu(text(strings::kMenuFile));
    BindMenu(file);
    AddCommand(file, ID_FILE_NEW, text(strings::kMenuNew), QKeySequence(Qt::CTRL | Qt::Key_N));
    AddCommand(file, ID_FILE_OPEN, text(strings::kMenuOpen), QKeySequence(Qt::CTRL | Qt::Key_O));
    AddCommand(file, ID_FILE_SAVE, text(strings::kMenuSave), QKeySequence(Qt::CTRL | Qt::Key_S));
    AddCommand(file, ID_FILE_SAVE_AS, text(strings::kMenuSaveAs));
    QMenu* reopen = file->addMenu(text(strings::kMenuReopen));
    BindMenu(reopen);
    for (int id = ID_REOPEN_FIRST; id <= ID_REOPEN_LAST; ++id) {
        AddCommand(reopen, id, QString::fromUtf8(strings::kReopenEncodings[id - ID_REOPEN_FIRST]));
    }
    file->addSeparator();
    AddCommand(file, ID_LOAD_LAST_FILE, text(strings::kMenuLoadLastFile));
    file->addSeparator();
    QAction* recent = file->addAction(text(strings::kMenuRecentFiles));
    recent->setData(ID_FILE_MRU_FILE1);
    SetRecentFilePlaceholder(file, recent);
    file->addSeparator();
    AddCommand(file, ID_APP_EXIT, text(strings::kMenuExit));

    // The stack keeps the items' names and enabled states up to date.
    QMenu* edit = menuBar()->addMenu(text(strings::kMenuEdit));
    m_undoAction = m_doc.UndoStack().createUndoAction(this, text(strings::kMenuUndo));
    m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redoAction = m_doc.UndoStack().createRedoAction(this, text(strings::kMenuRedo));
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The stack's own undo and redo would skip an edit still pending.
    disconnect(m_undoAction, &QAction::triggered, &m_doc.UndoStack(), &QUndoStack::undo);
    disconnect(m_redoAction, &QAction::triggered, &m_doc.UndoStack(), &QUndoStack::redo);
    connect(m_undoAction, &QAction::triggered, this, [this] { m_doc.Undo(); });
    connect(m_redoAction, &QAction::triggered, this, [this] { m_doc.Redo(); });
    for (QAction* action : {m_undoAction, m_redoAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        edit->addAction(action);
    }
    edit->addSeparator();
    BindMenu(edit);
    AddCommand(edit, ID_EDIT_CUT, text(strings::kMenuCut), QKeySequence(Qt::CTRL | Qt::Key_X));
    AddCommand(edit, ID_EDIT_COPY, text(strings::kMenuCopy), QKeySequence(Qt::CTRL | Qt::Key_C));
    AddCommand(edit, ID_EDIT_PASTE, text(strings::kMenuPaste), QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    AddCommand(edit, ID_FIND, text(strings::kMenuEditFind), QKeySequence(Qt::CTRL | Qt::Key_F));

    QMenu* view = menuBar()->addMenu(text(strings::kMenuView));
    BindMenu(view);
    // Options are announced with their state, off as well as on; the view
    // styles exclude each other.
    auto* styles = new QActionGroup(view);
    styles->setExclusive(true);
    styles->addAction(AddCommand(view, ID_VIEW_LIST, text(strings::kMenuViewList)));
    styles->addAction(AddCommand(view, ID_VIEW_DETAILS, text(strings::kMenuViewDetails)));
    QList<QAction*> options = styles->actions();
    options << AddCommand(view, ID_VIEW_URL_COLUMN, text(strings::kMenuUrlColumn));
    view->addSeparator();
    options << AddCommand(view, ID_TOP_MOST, text(strings::kMenuTopMost));
    options << AddCommand(view, ID_USE_IMAGE, text(strings::kMenuUseImage));
    for (QAction* option : options) {
        option->setCheckable(true);
    }
    view->addSeparator();
    AddCommand(view, ID_MOVE_SPLITTER, text(strings::kMenuMoveSplitter));

    QMenu* help = menuBar()->addMenu(text(strings::kMenuHelp));
    BindMenu(help);
    AddCommand(help, ID_APP_ABOUT, text(strings::kMenuAbout));

    AddCommand(nullptr, ID_NEXT_PANE, QString(), QKeySequence(Qt::Key_F6));
    AddCommand(nullptr, ID_PREV_PANE, QString(), QKeySequence(Qt::SHIFT | Qt::Key_F6));
    // Ctrl+F is the find dialog's; Ctrl+K searches as in the browsers.
    AddCommand(nullptr, ID_QUICK_SEARCH, QString(), QKeySequence(Qt::CTRL | Qt::Key_K));
}

void MainWindow::ShowWindow() {
    // A placement stored on a screen that is no longer there.
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(screen->availableGeometry());
    }
    const QRect stored(pos(), size());
    if (QRect fitted = FitOntoScreens(stored, areas); fitted != stored) {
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

void MainWindow::showEvent(QShowEvent* event) {
    FrameWindow::showEvent(event);
    if (!m_paneSizesApplied) {
        m_paneSizesApplied = true;
        ApplyPaneSizes();
    }
}

void MainWindow::moveEvent(QMoveEvent* event) {
    FrameWindow::moveEvent(event);
    NoteFrameOffset();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    FrameWindow::resizeEvent(event);
    NoteFrameOffset();
}

void MainWindow::NoteFrameOffset() {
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

void MainWindow::ApplyPaneSizes() {
    // A row above the last whose height is under the minimum is hidden; the
    // last row takes the rest.
    int top = m_sizePane[0].height() < kMinimumPaneHeight ? 0 : m_sizePane[0].height();
    int middle = m_sizePane[1].height() < kMinimumPaneHeight ? 0 : m_sizePane[1].height();
    int total = m_wndSplitter->height() - 2 * m_wndSplitter->handleWidth();
    m_wndSplitter->setSizes({top, middle, std::max(0, total - top - middle)});
}

void MainWindow::ApplyTopMost() {
    bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, m_topMost);
    if (visible) {
        show();
    }
}

void MainWindow::OnViewStyle(int id) {
    int index = id - ID_VIEW_LARGEICON;
    if (index < 0 || index > 3) {
        index = 3;
    }
    m_list->SetViewType(ListViewType(index));
    writeSetting(kSettings, "ListStyleID", index, m_pinbox.m_iniFile);
}

void MainWindow::OnLoadLastFile() {
    m_loadLastFile = !m_loadLastFile;
    writeSetting(kSettings, "LoadLastFile", m_loadLastFile, m_pinbox.m_iniFile);
}

void MainWindow::OnTopMost() {
    m_topMost = !m_topMost;
    writeSetting(kSettings, "TopMost", m_topMost, m_pinbox.m_iniFile);
    ApplyTopMost();
}

void MainWindow::OnUseImage() {
    m_list->SetUseImage(!m_list->UseImage());
    writeSetting(kSettings, "UseImage", m_list->UseImage(), m_pinbox.m_iniFile);
}

bool MainWindow::OnClose() {
    if (!FrameWindow::OnClose()) {
        return false;
    }
    SaveWindowPlacement();
    ddeUninitialize(m_ddeInst);
    m_ddeInst = 0;
    return true;
}

void MainWindow::SaveWindowPlacement() {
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

void MainWindow::RegisterBrowserCommands() {
    OnCommand(ID_INSERT_BROWSER_BOOKMARK, [this] { OnInsertBrowserBookmark(); });
}

HDDEDATA MainWindow::DdeCallback(unsigned, unsigned, HCONV, HSZ, HSZ, HDDEDATA, std::uintptr_t,
                                 std::uintptr_t) {
    return nullptr;
}

void MainWindow::OnInsertBrowserBookmark() {
    std::optional<pinbox::BrowserPage> page =
        pinbox::currentPage(m_ddeInst, m_pinbox.m_debugLevel != 0);
    if (!page) {
        return;
    }
    m_list->InsertEntry(BookmarkDocument::newEntryFromLink(page->address, page->title),
                        strings::kCmdInsertBrowserPage);
}
