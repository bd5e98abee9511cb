#include "folders/FolderPane.h"

#include "framework/InactiveSelection.h"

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
    : QTreeView(parent), m_context(context), m_doc(context.doc), m_tree(context.doc.tree()),
      m_model(new FolderTreeModel(m_doc, this)), m_renameTimer(new QTimer(this)) {
    m_renameTimer->setSingleShot(true);
    connect(m_renameTimer, &QTimer::timeout, this, [this] {
        QModelIndex index = std::exchange(m_renameIndex, QPersistentModelIndex());
        if (index.isValid() && index == currentIndex() && !m_dragging) {
            edit(index);
        }
    });
    setHeaderHidden(true);
    showInactiveSelection(this);
    setAccessibleName(strings::tr(strings::kAccFolderPane));
    m_model->setHeader(strings::tr(strings::kFolderColumn));
    setRootIsDecorated(false); // the root has no button or line of its own
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Drags inside the tree are the pane's own; it takes drops of list rows,
    // files and links.
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    m_model->setImages(
        {treeImage(kTreeImageRoot), treeImage(kTreeImageFolder), treeImage(kTreeImageFolderOpen)});
    m_model->m_describe = [this](Folder* item) {
        int level = 1;
        for (Folder* above = m_tree.parentOf(item); above != nullptr;
             above = m_tree.parentOf(above)) {
            ++level;
        }
        int bookmarks = 0;
        if (const FolderContents* node = m_tree.contentsOf(item)) {
            for (const Entry* entry : node->m_itemList) {
                bookmarks += entry->isSeparator() ? 0 : 1;
            }
        }
        return describeFolder(level, bookmarks);
    };
    setItemDelegate(new NamedEditorDelegate(strings::tr(strings::kAccFolderNameEditor), this));
    // A selected folder inside a branch that goes passes the selection to the
    // branch's top first, so that the tree chooses the next folder as it
    // does for a selected folder that goes. Connected before the selection
    // model exists, so that this runs before it adjusts.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& under, int first, int) {
                Folder* removed = m_tree.child(m_model->itemOf(under), first);
                Folder* selected = selectedFolder();
                if (removed != nullptr && selected != nullptr && selected != removed &&
                    isInBranch(selected, removed)) {
                    selectFolder(removed);
                }
            });
    setModel(m_model);
    // Folders removed while a folder is dragged (by a key pressed meanwhile)
    // end the drag, whose folder or target may be among them.
    auto stopDragging = [this] {
        if (m_dragging) {
            endDrag();
        }
    };
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, stopDragging);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, stopDragging);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { showContextMenu(position); });
    connect(&m_doc, &BookmarkDocument::revealRequested, this,
            [this](Folder* folder, const std::vector<Entry*>& entries, bool open) {
                onReveal(folder, entries, open);
            });
    // A name being typed is applied before any other change, not from
    // inside one.
    connect(&m_doc, &BookmarkDocument::commitPendingEdits, this, [this] {
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    });
    registerCommands();
}

FolderPane::~FolderPane() = default;

void FolderPane::initialUpdate() {
    if (std::exchange(m_initialized, true)) {
        return;
    }
    expandAndSelect(m_doc.rootFolder(), true);
}

void FolderPane::onReveal(Folder* folder, const std::vector<Entry*>& entries, bool open) {
    if (open) {
        expand(m_model->indexOf(folder));
    }
    for (Folder* parent = m_tree.parentOf(folder); parent != nullptr;
         parent = m_tree.parentOf(parent)) {
        expand(m_model->indexOf(parent));
    }
    if (selectedFolder() != folder) {
        selectFolder(folder);
    }
    scrollTo(m_model->indexOf(folder));
    emit folderRevealed(m_tree.contentsOf(folder), entries);
}

void FolderPane::expandAndSelect(Folder* item, bool ignoreSelChange) {
    m_ignoreSelChange = ignoreSelChange;
    QModelIndex index = m_model->indexOf(item);
    expand(index);
    setCurrentIndex(index);
}

Folder* FolderPane::selectedFolder() const {
    QModelIndex current = currentIndex();
    return current.isValid() ? m_model->itemOf(current) : nullptr;
}

void FolderPane::selectFolder(Folder* item) {
    setCurrentIndex(m_model->indexOf(item));
}

void FolderPane::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    m_model->setSelectedItem(current.isValid() ? m_model->itemOf(current) : nullptr);
    onCurrentFolderChanged();
}

void FolderPane::showRecordOf(Folder* item) {
    emit folderChosen(m_tree.contentsOf(item));
}

void FolderPane::onCurrentFolderChanged() {
    if (m_ignoreSelChange) {
        m_ignoreSelChange = false;
        return;
    }
    Folder* item = selectedFolder();
    if (item == nullptr) {
        emit currentFolderChanged(nullptr);
        return;
    }
    showRecordOf(item);
    emit currentFolderChanged(m_tree.contentsOf(item));
}

void FolderPane::onClick() {
    if (Folder* item = selectedFolder()) {
        showRecordOf(item);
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

void FolderPane::cancelRename() {
    m_renameTimer->stop();
    m_renameIndex = QPersistentModelIndex();
}

void FolderPane::mouseDoubleClickEvent(QMouseEvent* event) {
    cancelRename();
    QTreeView::mouseDoubleClickEvent(event);
}

void FolderPane::focusOutEvent(QFocusEvent* event) {
    cancelRename();
    QTreeView::focusOutEvent(event);
}

void FolderPane::mousePressEvent(QMouseEvent* event) {
    cancelRename();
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
        if (Folder* item = folderAt(point);
            item != nullptr && point.x() >= visualRect(m_model->indexOf(item)).left()) {
            m_pendingPress.reset(event->clone());
            return;
        }
    }
    pressItem(event);
}

void FolderPane::pressItem(QMouseEvent* event) {
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        onClick();
    }
}

void FolderPane::keyPressEvent(QKeyEvent* event) {
    cancelRename();
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        onDeleteFolder();
        return;
    }
    if (isContextMenuKey(*event)) {
        Folder* selected = selectedFolder();
        // Below the last folder when none is selected.
        showContextMenu(selected != nullptr ? visualRect(m_model->indexOf(selected)).center()
                                            : QPoint(5, viewport()->height() - 1),
                        true);
        return;
    }
    QTreeView::keyPressEvent(event);
}
