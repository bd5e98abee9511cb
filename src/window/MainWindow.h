#pragma once

#include "browser/CurrentPage.h"
#include "framework/FrameWindow.h"
#include "window/PaneSplitter.h"

#include <QPoint>
#include <QSize>

#include <array>
#include <optional>
#include <string>

class BookmarkListPane;
class DuplicatesView;
class Folder;
class BrowserPageFetch;
class BrowserStoreCommands;
class FindDialog;
class DetailPane;
class FolderPane;
class LinkCheckView;
class PinboxApp;
class QMenu;
class BookmarkDocument;

// The one top-level window: three panes stacked in a splitter, the placement
// and pane heights kept in the settings file, the frame's options, the list's
// view-style commands and the Edit menu's undo and redo of the document.
class MainWindow : public FrameWindow {
public:
    MainWindow(PinboxApp& app, BookmarkDocument& doc);
    ~MainWindow() override;

    // Shows the window as the stored placement says (normal, minimised or
    // maximised).
    void showWindow();

    void onViewStyle(CommandId id);
    // Connects what the commands' states depend on to their actions.
    void followCommandStates();
    void onLoadLastFile();
    void onTopMost();
    void onUseImage();
    void saveWindowPlacement();

    // Find: the modeless find dialog and its notifications.
    void onFind();
    // Where a find dialog of frame size `dialog` covers no pane: beside the
    // window, or below or above it, on the window's screen.
    QPoint findDialogPlace(const QSize& dialog) const;
    // A notification of the find dialog: Find Next with its text and
    // options, or the dialog closing.
    void onFindNotification(bool findNext, bool matchCase, bool down, bool closing,
                            const std::string& text);

    // Browser link: the page a running browser shows becomes a new bookmark,
    // once the browsers have answered.
    void onInsertBrowserBookmark();
    BrowserPageFetch* browserPageFetch() const { return m_pageFetch; }
    // The browsers' own bookmarks and the exports (File menu).
    BrowserStoreCommands* storeCommands() const { return m_stores; }

    // The Edit menu's items, which name the change they would undo or redo.
    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }

    // Duplicates: the view shown in the list's place, and Merge File.
    void onFindDuplicates();
    void onMergeFile();
    DuplicatesView* duplicatesView() const { return m_duplicates; }

    LinkCheckView* linkCheck() const { return m_linkCheck; }
    FolderPane* folderPane() const { return m_folders; }
    BookmarkListPane* listPane() const { return m_list; }
    DetailPane* detailPane() const { return m_detail; }
    PaneSplitter* splitter() const { return m_wndSplitter; }

    std::array<QSize, 3> m_sizePane;
    bool m_loadLastFile = true;
    bool m_topMost = false;
    bool m_findDialogOpen = false;
    std::string m_findText;
    FindDialog* m_findDialog = nullptr;
    // Where the find dialog was put when it opened, and where the user moved
    // it, if anywhere, during this session.
    QPoint m_findDialogPlaced;
    std::optional<QPoint> m_findDialogMoved;

protected:
    bool onClose() override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void insertBrowserPage(const std::optional<pinbox::BrowserPage>& page);
    void loadWindowPlacement();
    // The first start's size: the whole menu bar and a list of readable
    // width, within the screen's free area.
    QSize firstSize(const QRect& area) const;
    void createPanes();
    // The panes know nothing of each other: what one tells, the window hands
    // to the others.
    void connectPanes();
    void onCreate();
    void buildMenus();
    void registerFindCommands();
    // F10, the order of Tab through the panes, and the list's part in the
    // folder menu.
    void registerKeyCommands();
    // Tells a reader in the find dialog what Find Next found, or that it
    // found nothing.
    void announceFindResult(bool found);
    void registerBrowserCommands();
    void registerDuplicateCommands();
    void addDuplicateMenuItems(QMenu* file, QMenu* edit);
    // The link check's commands and their items in the Edit menu.
    void registerLinkCommands(QMenu* edit);
    // The view is hidden while the panes go, after the window's own part.
    void disconnectDuplicates();
    void applyTopMost();
    void applyPaneSizes();
    // Notes where the inside of the normal window lies in its frame.
    void noteFrameOffset();

    PinboxApp& m_pinbox;
    BookmarkDocument& m_doc;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    PaneSplitter* m_wndSplitter = nullptr;
    FolderPane* m_folders = nullptr;
    BookmarkListPane* m_list = nullptr;
    DetailPane* m_detail = nullptr;
    BrowserPageFetch* m_pageFetch = nullptr;
    DuplicatesView* m_duplicates = nullptr;
    Folder* m_duplicatesReturn = nullptr; // selected before the duplicates showed
    LinkCheckView* m_linkCheck = nullptr;
    BrowserStoreCommands* m_stores = nullptr;
    Qt::WindowState m_showState = Qt::WindowNoState;
    bool m_paneSizesApplied = false;
    QPoint m_normalFrameOffset;
    // Set when the stored placement was moved onto a screen, until the
    // window's frame has been fitted too.
    bool m_frameToFit = false;
    bool m_placementStored = false; // a size of the user's, not the first start's
};
