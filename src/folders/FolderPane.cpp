#include "folders/FolderPane.h"

#include "document/BookmarkDocument.h"
#include "document/DocCommands.h"
#include "document/Resource.h"
#include "folders/DragImage.h"
#include "framework/Keys.h"
#include "framework/NamedEditorDelegate.h"
#include "framework/ShownText.h"
#include "model/FolderContents.h"
#include "qtmodel/AccessibleText.h"
#include "qtmodel/FolderTreeModel.h"
#include "res/Images.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <utility>

FolderPane::FolderPane(const PaneContext& context, QWidget* parent)
    : QTreeView(parent), m_context(context), m_doc(context.doc), m_tree(context.doc.Tree()),
      m_model(new FolderTreeModel(m_doc, this)), m_renameTimer(new QTimer(this)) {
    m_renameTimer->setSingleShot(true);
    connect(m_renameTimer, &QTimer::timeout, this, [this] {
        QModelIndex index = std::exchange(m_renameIndex, QPersistentModelIndex());
        if (index.isValid() && index == currentIndex() && !m_dragging) {
            edit(index);
        }
    });
    setHeaderHidden(true);
    setAccessibleName(strings::Tr(strings::kAccFolderPane));
    m_model->SetHeader(strings::Tr(strings::kFolderColumn));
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
    m_model->m_describe = [this](Folder* item) {
        int level = 1;
        for (Folder* above = m_tree.parentItem(item); above != nullptr;
             above = m_tree.parentItem(above)) {
            ++level;
        }
        int bookmarks = 0;
        if (const FolderContents* node = m_tree.itemData(item)) {
            for (const Entry* entry : node->m_itemList) {
                bookmarks += entry->m_separator ? 0 : 1;
            }
        }
        return DescribeFolder(level, bookmarks);
    };
    setItemDelegate(new NamedEditorDelegate(strings::Tr(strings::kAccFolderNameEditor), this));
    // A selected folder inside a branch that goes passes the selection to the
    // branch's top first, so that the tree chooses the next folder as it
    // does for a selected folder that goes. Connected before the selection
    // model exists, so that this runs before it adjusts.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& under, int first, int) {
                Folder* removed = m_tree.Child(m_model->ItemOf(under), first);
                Folder* selected = GetSelectedItem();
                if (removed != nullptr && selected != nullptr && selected != removed &&
                    IsInBranch(selected, removed)) {
                    SelectItem(removed);
                }
            });
    setModel(m_model);
    // Folders removed while a folder is dragged (by a key pressed meanwhile)
    // end the drag, whose folder or target may be among them.
    auto endDrag = [this] {
        if (m_dragging) {
            EndDrag();
        }
    };
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, endDrag);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, endDrag);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { OnRclick(position); });
    connect(&m_doc, &BookmarkDocument::revealRequested, this,
            [this](Folder* folder, const std::vector<Entry*>& entries, bool open) {
                OnReveal(folder, entries, open);
            });
    // A name being typed is applied before any other change, not from
    // inside one.
    connect(&m_doc, &BookmarkDocument::commitPendingEdits, this, [this] {
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    });
    RegisterCommands();
}

FolderPane::~FolderPane() = default;

void FolderPane::OnInitialUpdate() {
    if (std::exchange(m_initialized, true)) {
        return;
    }
    ExpandAndSelect(m_doc.RootFolder(), true);
}

void FolderPane::OnReveal(Folder* folder, const std::vector<Entry*>& entries, bool open) {
    if (open) {
        expand(m_model->IndexOf(folder));
    }
    for (Folder* parent = m_tree.parentItem(folder); parent != nullptr;
         parent = m_tree.parentItem(parent)) {
        expand(m_model->IndexOf(parent));
    }
    if (GetSelectedItem() != folder) {
        SelectItem(folder);
    }
    scrollTo(m_model->IndexOf(folder));
    emit folderRevealed(m_tree.itemData(folder), entries);
}

void FolderPane::ExpandAndSelect(Folder* item, bool ignoreSelChange) {
    m_ignoreSelChange = ignoreSelChange;
    QModelIndex index = m_model->IndexOf(item);
    expand(index);
    setCurrentIndex(index);
}

Folder* FolderPane::GetSelectedItem() const {
    QModelIndex current = currentIndex();
    return current.isValid() ? m_model->ItemOf(current) : nullptr;
}

void FolderPane::SelectItem(Folder* item) {
    setCurrentIndex(m_model->IndexOf(item));
}

void FolderPane::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    m_model->SetSelectedItem(current.isValid() ? m_model->ItemOf(current) : nullptr);
    OnSelchanged();
}

void FolderPane::ShowRecordOf(Folder* item) {
    emit folderChosen(m_tree.itemData(item));
}

void FolderPane::OnSelchanged() {
    if (m_ignoreSelChange) {
        m_ignoreSelChange = false;
        return;
    }
    Folder* item = GetSelectedItem();
    if (item == nullptr) {
        emit currentFolderChanged(nullptr);
        return;
    }
    ShowRecordOf(item);
    emit currentFolderChanged(m_tree.itemData(item));
}

void FolderPane::OnClick() {
    if (Folder* item = GetSelectedItem()) {
        ShowRecordOf(item);
    }
}

bool FolderPane::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == QAbstractItemView::SelectedClicked) {
        if (!index.isValid() || (editTriggers() & trigger) == 0) {
            return false;
        }
        m_renameIndex = index;
        m_renameTimer->start(QApplication::doubleClickInterval());
        return true;
    }
    return QTreeView::edit(index, trigger, event);
}

void FolderPane::CancelRename() {
    m_renameTimer->stop();
    m_renameIndex = QPersistentModelIndex();
}

void FolderPane::mouseDoubleClickEvent(QMouseEvent* event) {
    CancelRename();
    QTreeView::mouseDoubleClickEvent(event);
}

void FolderPane::focusOutEvent(QFocusEvent* event) {
    CancelRename();
    QTreeView::focusOutEvent(event);
}

void FolderPane::mousePressEvent(QMouseEvent* event) {
    CancelRename();
    if (event->button() == Qt::RightButton) {
        // A right press makes the pane active; the context menu that follows
        // selects the folder under it.
        setFocus(Qt::MouseFocusReason);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        QPoint point = event->position().toPoint();
        // Off the expand button, a press on a folder may begin a drag, which
        // must leave the selection alone: it selects only at its release.
        if (Folder* item = HitTest(point);
            item != nullptr && point.x() >= visualRect(m_model->IndexOf(item)).left()) {
            m_pendingPress.reset(event->clone());
            return;
        }
    }
    PressItem(event);
}

void FolderPane::PressItem(QMouseEvent* event) {
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        OnClick();
    }
}

void FolderPane::keyPressEvent(QKeyEvent* event) {
    CancelRename();
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        OnDeleteFolder();
        return;
    }
    if (IsContextMenuKey(*event)) {
        Folder* selected = GetSelectedItem();
        // Below the last folder when none is selected.
        OnRclick(selected != nullptr ? visualRect(m_model->IndexOf(selected)).center()
                                     : QPoint(5, viewport()->height() - 1),
                 true);
        return;
    }
    QTreeView::keyPressEvent(event);
}
