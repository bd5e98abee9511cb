#include "list/BrowseView.h"

#include "app/PinboxDoc.h"
#include "app/Resource.h"
#include "framework/FrameWnd.h"
#include "list/DetailView.h"
#include "list/DragItemView.h"
#include "model/FolderNode.h"
#include "platform/PrivateProfile.h"
#include "qtmodel/ListRowModel.h"
#include "res/Images.h"

#include <QHeaderView>
#include <QListView>
#include <QStackedLayout>
#include <QTreeView>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

CBrowseView::CBrowseView(const PaneContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_doc(context.doc), m_rows(new ListRowModel(this)),
      m_selection(new QItemSelectionModel(m_rows, this)), m_stack(new QStackedLayout(this)),
      m_list(new DragItemView<QListView>(*this)), m_details(new DragItemView<QTreeView>(*this)) {
    const std::string& ini = m_context.iniFile;
    m_bUseImage = GetPrivateProfileInt("Settings", "UseImage", 1, ini) != 0;
    static_cast<void>(WritePrivateProfileInt("Settings", "UseImage", m_bUseImage ? 1 : 0, ini));
    if (m_bUseImage) {
        m_rows->SetIcon(ListPageImage());
    }

    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_details)}) {
        view->setModel(m_rows);
        view->setSelectionModel(m_selection);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_stack->addWidget(view);
    }
    m_list->setUniformItemSizes(true);
    m_list->setResizeMode(QListView::Adjust);
    m_details->setRootIsDecorated(false);
    m_details->setUniformRowHeights(true);
    m_details->setItemsExpandable(false);
    m_details->header()->setSectionsClickable(true);
    m_details->header()->setStretchLastSection(false);
    connect(m_details->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnColumnclick(column); });
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, [this] { OnItemchanged(); });
    connect(m_selection, &QItemSelectionModel::currentChanged, this, [this] { OnItemchanged(); });
    setFocusProxy(m_details);
    m_rows->m_titleEdited = [this](int row, const std::string& title) {
        OnEndlabeledit(row, title);
    };
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_details)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& position) { OnRclick(view, position); });
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    RegisterCommands();
    FollowDocument();
}

CBrowseView::~CBrowseView() {
    SaveColumnWidths();
}

void CBrowseView::SetPanes(CDetailView* detail) {
    m_detail = detail;
}

void CBrowseView::FollowDocument() {
    connect(&m_doc, &CPinboxDoc::entryInserted, this,
            [this](CFolderNode* node, CBookmarkItem* entry) {
                if (node == m_pFolderNode) {
                    m_rows->InsertRow(RowFor(entry), entry);
                }
            });
    connect(&m_doc, &CPinboxDoc::entryAboutToGo, this,
            [this](CFolderNode* node, CBookmarkItem* entry) {
                if (int row = node == m_pFolderNode ? m_rows->RowOf(entry) : -1; row >= 0) {
                    m_rows->RemoveRow(row);
                }
            });
    connect(&m_doc, &CPinboxDoc::entryMoved, this, [this](CFolderNode* node, CBookmarkItem* entry) {
        if (int row = node == m_pFolderNode ? m_rows->RowOf(entry) : -1; row >= 0) {
            m_rows->MoveRow(row, RowFor(entry));
            // The focused entry keeps its role after the move.
            if (m_focusedSelected.isValid()) {
                m_nSelItem = m_focusedSelected.row();
            }
        }
    });
    connect(&m_doc, &CPinboxDoc::entryChanged, this, [this](CBookmarkItem* entry) {
        if (int row = m_rows->RowOf(entry); row >= 0) {
            m_rows->RowChanged(row);
        }
    });
    connect(&m_doc, &CPinboxDoc::folderAboutToGo, this, [this](CFolderNode* node) {
        if (node == m_pFolderNode) {
            ShowFolder(nullptr);
        }
    });
    connect(&m_doc, &CPinboxDoc::treeAboutToReset, this, [this] { ShowFolder(nullptr); });
}

int CBrowseView::RowFor(const CBookmarkItem* entry) const {
    POSITION next = std::next(entry->m_pos);
    if (m_pFolderNode == nullptr || next == m_pFolderNode->m_itemList.end()) {
        return m_rows->Count();
    }
    int row = m_rows->RowOf(*next);
    return row >= 0 ? row : m_rows->Count();
}

void CBrowseView::OnInitialUpdate() {
    if (std::exchange(m_bInitialized, true)) {
        return;
    }
    m_pFolderNode = m_doc.RootNode();
    BuildColumns(strings::kListColumns);
    int style = GetPrivateProfileInt("Settings", "ListStyleID", 3, m_context.iniFile);
    m_context.frame.Dispatch(ID_VIEW_LARGEICON + (style >= 0 && style <= 3 ? style : 3));
}

void CBrowseView::BuildColumns(const char* definition) {
    m_nColumns = 0;
    std::string rest = definition;
    // Pairs of caption and alignment, each field ended by a comma. The list
    // shows the titles in the one column it has.
    std::size_t comma;
    while ((comma = rest.find(',')) != std::string::npos) {
        std::string caption = rest.substr(0, comma);
        rest.erase(0, comma + 1);
        comma = rest.find(',');
        std::string alignment = comma == std::string::npos ? std::string() : rest.substr(0, comma);
        if (comma != std::string::npos) {
            rest.erase(0, comma + 1);
        }
        if (m_nColumns > 0) {
            continue;
        }
        m_caption = QString::fromStdString(caption);
        int defaultWidth = std::max(80, m_details->fontMetrics().horizontalAdvance(m_caption) + 15);
        int width = GetPrivateProfileInt("ColumnWidth", caption, defaultWidth, m_context.iniFile);
        Qt::Alignment align = Qt::AlignLeft;
        if (QString::fromStdString(alignment).compare(u"C", Qt::CaseInsensitive) == 0) {
            align = Qt::AlignHCenter;
        } else if (QString::fromStdString(alignment).compare(u"R", Qt::CaseInsensitive) == 0) {
            align = Qt::AlignRight;
        }
        m_rows->SetHeader(m_caption);
        m_details->header()->setDefaultAlignment(align | Qt::AlignVCenter);
        m_details->setColumnWidth(0, width);
        ++m_nColumns;
    }
}

int CBrowseView::ColumnWidth() const {
    return m_details->columnWidth(0);
}

void CBrowseView::SaveColumnWidths() {
    if (m_nColumns > 0) {
        // A settings file that cannot be written keeps the old width.
        static_cast<void>(WritePrivateProfileInt("ColumnWidth", m_caption.toStdString().c_str(),
                                                 ColumnWidth(), m_context.iniFile));
    }
}

void CBrowseView::SetViewType(ListViewType type) {
    m_viewType = type;
    // Every view type edits titles in place; only a click on the label of a
    // selected row starts an edit.
    m_list->setEditTriggers(QAbstractItemView::SelectedClicked);
    m_details->setEditTriggers(QAbstractItemView::SelectedClicked);
    // Large icons keep each title on one line.
    m_list->setWordWrap(type != ListViewType::LargeIcons);

    bool hadFocus = ActiveItemView()->hasFocus();
    switch (type) {
    case ListViewType::Details:
        m_stack->setCurrentWidget(m_details);
        break;
    case ListViewType::LargeIcons:
        // Large icons have no pictures of their own: the titles stand alone.
        m_list->setViewMode(QListView::IconMode);
        m_list->setIconSize(QSize(0, 0));
        m_stack->setCurrentWidget(m_list);
        break;
    case ListViewType::SmallIcons: // in rows; the list runs in columns
    case ListViewType::List:
        m_list->setViewMode(QListView::ListMode);
        m_list->setFlow(type == ListViewType::SmallIcons ? QListView::LeftToRight
                                                         : QListView::TopToBottom);
        m_list->setWrapping(true);
        m_list->setIconSize(QSize(12, 12));
        m_stack->setCurrentWidget(m_list);
        break;
    }
    m_list->setMovement(QListView::Static);
    // A static list view turns dragging and dropping off; the pane does both.
    m_list->setDragEnabled(true);
    m_list->viewport()->setAcceptDrops(true);
    setFocusProxy(ActiveItemView());
    if (hadFocus) {
        ActiveItemView()->setFocus();
    }
}

QAbstractItemView* CBrowseView::ActiveItemView() const {
    return static_cast<QAbstractItemView*>(m_stack->currentWidget());
}

int CBrowseView::GetItemCount() const {
    return m_rows->Count();
}

CBookmarkItem* CBrowseView::GetItemData(int row) const {
    return m_rows->Item(row);
}

void CBrowseView::ShowFolder(CFolderNode* node) {
    m_focusedSelected = QPersistentModelIndex();
    if (node == nullptr) {
        m_pFolderNode = nullptr;
        m_rows->SetRows({});
        return;
    }
    m_pFolderNode = node;
    m_rows->SetRows(std::vector<CBookmarkItem*>(node->m_itemList.begin(), node->m_itemList.end()));
}

void CBrowseView::OnItemchanged() {
    QModelIndex current = m_selection->currentIndex();
    QModelIndex focused =
        current.isValid() && m_selection->isSelected(current) ? current : QModelIndex();
    if (focused == m_focusedSelected) {
        return;
    }
    m_focusedSelected = focused;
    if (!focused.isValid()) {
        return;
    }
    int row = focused.row();
    m_nSelItem = row;
    if (CBookmarkItem* item = GetItemData(row); item != nullptr && m_detail != nullptr) {
        m_detail->ShowItem(item, true, m_pFolderNode);
    }
}

int CBrowseView::CompareTitles(const CBookmarkItem* a, const CBookmarkItem* b, int descending) {
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    // Raw bytes, unsigned: no case folding, no locale.
    int order = a->m_szTitle.compare(b->m_szTitle);
    order = order < 0 ? -1 : (order > 0 ? 1 : 0);
    return descending != 0 ? -order : order;
}

void CBrowseView::OnColumnclick(int column) {
    m_bSortDescending = !m_bSortDescending;
    // The one column is the title's.
    static_cast<void>(column);
    int descending = m_bSortDescending ? 1 : 0;
    m_rows->SortRows([descending](const CBookmarkItem* a, const CBookmarkItem* b) {
        return CompareTitles(a, b, descending) < 0;
    });
    // The focused entry keeps its role after the move, so the commands that
    // act on the last selected row still find it.
    if (m_focusedSelected.isValid()) {
        m_nSelItem = m_focusedSelected.row();
    }
}
