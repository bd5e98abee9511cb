#pragma once

#include "app/PaneSplitter.h"
#include "framework/FrameWnd.h"
#include "platform/DdeClient.h"

#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CBrowseView;
class CFindDialog;
class CDetailView;
class CFolderView;
class CPinboxApp;
class CPinboxDoc;

// The one top-level window: three panes stacked in a splitter, the placement
// and pane heights kept in the settings file, the frame's options, the list's
// view-style commands and the Edit menu's undo and redo of the document.
class CMainFrame : public CFrameWnd {
public:
    CMainFrame(CPinboxApp& app, CPinboxDoc& doc);
    ~CMainFrame() override;

    // Shows the window as the stored placement says (normal, minimised or
    // maximised).
    void ShowWindow();

    void OnViewStyle(int id);
    void OnLoadLastFile();
    void OnTopMost();
    void OnUseImage();
    void SaveWindowPlacement();

    // Find: the modeless find dialog and its notifications.
    void OnFind();
    void OnUpdateFind(CCmdUI& ui);
    // Where a find dialog of frame size `dialog` covers no pane: beside the
    // window, or below or above it, on the window's screen.
    QPoint FindDialogPlace(const QSize& dialog) const;
    // A notification of the find dialog: Find Next with its text and
    // options, or the dialog closing.
    void OnFindReplace(bool findNext, bool matchCase, bool down, bool closing,
                       const std::string& text);

    // Browser link: the page a running browser shows becomes a new bookmark.
    void OnInsertBrowserBookmark();
    static HDDEDATA DdeCallback(unsigned type, unsigned format, HCONV conv, HSZ hsz1, HSZ hsz2,
                                HDDEDATA data, std::uintptr_t data1, std::uintptr_t data2);

    // The Edit menu's items, which name the change they would undo or redo.
    QAction* UndoAction() const { return m_undoAction; }
    QAction* RedoAction() const { return m_redoAction; }

    CFolderView* FolderPane() const { return m_folders; }
    CBrowseView* ListPane() const { return m_list; }
    CDetailView* DetailPane() const { return m_detail; }
    CPaneSplitter* Splitter() const { return m_wndSplitter; }

    std::array<QSize, 3> m_sizePane;
    unsigned m_dwDdeInst = 0;
    bool m_bLoadLastFile = true;
    bool m_bTopMost = false;
    bool m_bFindDialogOpen = false;
    std::string m_szFindText;
    CFindDialog* m_pFindDialog = nullptr;
    // Where the find dialog was put when it opened, and where the user moved
    // it, if anywhere, during this session.
    QPoint m_findDialogPlaced;
    std::optional<QPoint> m_findDialogMoved;
    // Set when the creation failed (no DDE instance): the window must not start.
    bool m_bCreateFailed = false;

protected:
    bool OnClose() override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadWindowPlacement();
    void OnCreateClient();
    void OnCreate();
    void BuildMenus();
    void RegisterFindCommands();
    void RegisterBrowserCommands();
    void ApplyTopMost();
    void ApplyPaneSizes();
    // Notes where the inside of the normal window lies in its frame.
    void NoteFrameOffset();

    CPinboxApp& m_pinbox;
    CPinboxDoc& m_doc;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    CPaneSplitter* m_wndSplitter = nullptr;
    CFolderView* m_folders = nullptr;
    CBrowseView* m_list = nullptr;
    CDetailView* m_detail = nullptr;
    Qt::WindowState m_showState = Qt::WindowNoState;
    bool m_paneSizesApplied = false;
    QPoint m_normalFrameOffset;
    // Set when the stored placement was moved onto a screen, until the
    // window's frame has been fitted too.
    bool m_bFrameToFit = false;
};
