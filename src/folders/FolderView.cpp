#include "folders/FolderView.h"

#include "app/PinboxApp.h"
#include "app/Resource.h"
#include "folders/DragImage.h"
#include "framework/Colors.h"
#include "framework/FolderTreeModel.h"
#include "framework/Prompts.h"
#include "framework/ShownText.h"
#include "framework/WaitCursor.h"
#include "list/BrowseView.h"
#include "list/DetailView.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderNode.h"
#include "res/Images.h"

#include <QKeyEvent>
#include <QMouseEvent>

CFolderView::CFolderView(QWidget* parent)
    : QTreeView(parent), m_tree([this](CFolderNode* node) { OnDeleteitem(node); }),
      m_model(new FolderTreeModel(m_tree, this)) {
    setHeaderHidden(true);
    setRootIsDecorated(false); // the root has no button or line of its own
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Drags inside the tree are the pane's own; it takes drops of list rows,
    // files and links.
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    m_model->SetImages(
        {TreeImage(kRootImage), TreeImage(kFolderImage), TreeImage(kOpenFolderImage)});
    m_model->m_labelEdited = [this](CTreeItem* item, const std::string& text) {
        OnEndlabeledit(item, text);
    };
    setModel(m_model);
    // Folders removed while a folder is dragged (by a key pressed meanwhile)
    // end the drag, whose folder or target may be among them.
    auto endDrag = [this] {
        if (m_bDragging) {
            EndDrag();
        }
    };
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, endDrag);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, endDrag);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { OnRclick(position); });
    RegisterCommands();
}

CFolderView::~CFolderView() {
    // The panes that borrow from the model may already be gone.
    m_tree.SetObserver(nullptr);
}

void CFolderView::OnInitialUpdate() {
    if (g_pFolderView != nullptr) {
        return;
    }
    g_pFolderView = this;
    ResetTree();
    ExpandAndSelect(m_hRootItem, true);
}

void CFolderView::OnDeleteitem(CFolderNode* node) {
    // No pane may keep what is destroyed here.
    if (g_pBrowseView != nullptr && g_pBrowseView->m_pFolderNode == node) {
        g_pBrowseView->ShowFolder(nullptr);
    }
    if (g_pDetailView != nullptr) {
        g_pDetailView->ForgetItemsOf(*node);
    }
    delete node;
}

void CFolderView::ResetTree() {
    CWaitCursor wait;
    m_tree.DeleteAllItems();
    m_format = {};
    if (g_pBrowseView != nullptr) {
        g_pBrowseView->ShowFolder(nullptr);
    }
    m_hRootItem = InsertFolder(strings::kRootFolder, kRootImage, kRootImage, kTopLevel);
    UpdateActiveTitle(false);
}

void CFolderView::ExpandAndSelect(CTreeItem* item, bool ignoreSelChange) {
    // The flag has to be set before setCurrentIndex, which runs currentChanged, and with it
    // OnSelchanged, before it returns.
    m_bIgnoreSelChange = ignoreSelChange;
    QModelIndex index = m_model->IndexOf(item);
    expand(index);
    setCurrentIndex(index);
}

CTreeItem* CFolderView::InsertFolder(const std::string& text, int image, int selectedImage,
                                     CTreeItem* parent) {
    return ::InsertFolder(m_tree, text, image, selectedImage, parent, CurrentSysColors());
}

pinbox::IoResult CFolderView::LoadBookmarkFile(const std::string& path,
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
        return read;
    }
    ResetTree();
    m_tree.TakeItemsOf(fresh);
    m_format = std::move(format);
    m_hRootItem = root;
    ExpandAndSelect(m_hRootItem, false);
    return read;
}

pinbox::IoResult CFolderView::SaveBookmarkFile(const std::string& path) {
    CWaitCursor wait;
    pinbox::IoResult written = WriteBookmarkFile(path, m_tree, m_hRootItem, CurrentSysColors(),
                                                 BackupPathFor(path), m_format);
    if (written) {
        UpdateActiveTitle(false);
    }
    return written;
}

CTreeItem* CFolderView::GetSelectedItem() const {
    QModelIndex current = currentIndex();
    return current.isValid() ? m_model->ItemOf(current) : nullptr;
}

void CFolderView::SelectItem(CTreeItem* item) {
    setCurrentIndex(m_model->IndexOf(item));
}

void CFolderView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    m_model->SetSelectedItem(current.isValid() ? m_model->ItemOf(current) : nullptr);
    OnSelchanged();
}

void CFolderView::ShowRecordOf(CTreeItem* item) {
    if (g_pDetailView != nullptr) {
        g_pDetailView->ShowItem(m_tree.GetItemData(item)->m_pFolderItem, false);
    }
}

void CFolderView::OnSelchanged() {
    if (m_bIgnoreSelChange) {
        m_bIgnoreSelChange = false;
        return;
    }
    CTreeItem* item = GetSelectedItem();
    if (item == nullptr) {
        if (g_pBrowseView != nullptr) {
            g_pBrowseView->ShowFolder(nullptr);
        }
        return;
    }
    ShowRecordOf(item);
    if (g_pBrowseView != nullptr) {
        g_pBrowseView->ShowFolder(m_tree.GetItemData(item));
    }
}

// A click on the folder already selected causes no currentChanged, so its record is shown again
// from here.
void CFolderView::OnClick() {
    if (CTreeItem* item = GetSelectedItem()) {
        ShowRecordOf(item);
    }
}

void CFolderView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // A right click makes the pane active but selects nothing.
        setFocus(Qt::MouseFocusReason);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        QPoint point = event->position().toPoint();
        // Off the expand button, a press on a folder may begin a drag, which
        // must leave the selection alone: it selects only at its release.
        if (CTreeItem* item = HitTest(point);
            item != nullptr && point.x() >= visualRect(m_model->IndexOf(item)).left()) {
            m_pendingPress.reset(event->clone());
            return;
        }
    }
    PressItem(event);
}

void CFolderView::PressItem(QMouseEvent* event) {
    // The base class goes first because it moves the selection; OnClick then shows the record of
    // the folder just pressed.
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        OnClick();
    }
}

void CFolderView::OnEndlabeledit(CTreeItem* item, const std::string& text) {
    // A name left as shown keeps its bytes exactly.
    if (ShownText(m_tree.GetItemText(item)) != QString::fromStdString(text)) {
        m_tree.SetItemText(item, EncodeEntities(text));
    }
    UpdateActiveTitle(true);
}

void CFolderView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        OnDeleteFolder();
        return;
    }
    QTreeView::keyPressEvent(event);
}
