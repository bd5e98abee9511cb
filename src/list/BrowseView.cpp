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

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_set>
#include <utility>

// The list, icon and small-icon views give every item one size, which the
// pane sets; the uncut size is still there to measure.
class ItemSizeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return m_size.isValid() ? m_size : QStyledItemDelegate::sizeHint(option, index);
    }
    QSize Natural(const QAbstractItemView& view, const QModelIndex& index) {
        QSize saved = std::exchange(m_size, QSize());
        QSize natural = view.sizeHintForIndex(index);
        m_size = saved;
        return natural;
    }

    QSize m_size;
};

namespace {

// How many of the longest titles are measured to find the widest one.
constexpr std::size_t kMeasuredTitles = 64;

// A guess of a title's width from its bytes: a character beyond ASCII counts
// double, as the full-width ones are drawn.
std::size_t WidthGuess(const std::string& title) {
    std::size_t guess = 0;
    for (unsigned char byte : title) {
        if (byte < 0x80) {
            guess += 1;
        } else if (byte >= 0xC0) {
            guess += 2;
        }
    }
    return guess;
}

} // namespace

CBrowseView::CBrowseView(const PaneContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_doc(context.doc), m_rows(new ListRowModel(this)),
      m_selection(new QItemSelectionModel(m_rows, this)), m_stack(new QStackedLayout(this)),
      m_list(new DragItemView<QListView>(*this)), m_details(new DragItemView<QTreeView>(*this)),
      m_renameTimer(new QTimer(this)), m_itemSize(new ItemSizeDelegate(this)) {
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
    m_list->setItemDelegate(m_itemSize);
    m_list->setResizeMode(QListView::Adjust);
    m_details->setRootIsDecorated(false);
    m_details->setUniformRowHeights(true);
    m_details->setItemsExpandable(false);
    m_details->header()->setSectionsClickable(true);
    m_details->header()->setStretchLastSection(false);
    m_details->header()->setSortIndicatorShown(true);
    m_details->header()->setSortIndicator(-1, Qt::DescendingOrder);
    connect(m_details->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnColumnclick(column); });
    // A width given other than by the pane's own fitting is the user's.
    connect(m_details->header(), &QHeaderView::sectionResized, this, [this] {
        if (!m_bFittingColumn) {
            m_bColumnWidthSet = true;
        }
    });
    // Titles added or changed may be wider than the widest so far; removed
    // ones leave it as it is. The details view needs none of it, so new rows
    // are measured only when the list shows in another view.
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        m_bWidestStale = true;
        FitItemSize();
    });
    auto widen = [this](int first, int last) {
        if (m_bWidestStale) {
            FitItemSize();
            return;
        }
        for (int row = first; row <= last; ++row) {
            m_nWidestTitle = std::max(m_nWidestTitle, NaturalWidth(m_list, m_rows->index(row, 0)));
        }
        FitItemSize();
    };
    connect(m_rows, &QAbstractItemModel::rowsInserted, this,
            [widen](const QModelIndex&, int first, int last) { widen(first, last); });
    connect(m_rows, &QAbstractItemModel::dataChanged, this,
            [widen](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                widen(topLeft.row(), bottomRight.row());
            });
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
    m_renameTimer->setSingleShot(true);
    connect(m_renameTimer, &QTimer::timeout, this, [this] {
        QModelIndex index = std::exchange(m_renameIndex, QPersistentModelIndex());
        if (index.isValid() && m_renameView == ActiveItemView() && m_selection->isSelected(index)) {
            m_renameView->edit(index);
        }
    });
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
    connect(&m_doc, &CPinboxDoc::entriesInserted, this,
            [this](CFolderNode* node, const std::vector<CBookmarkItem*>& entries) {
                if (node == m_pFolderNode) {
                    m_rows->InsertRows(RowFor(entries.back()), entries);
                }
            });
    connect(&m_doc, &CPinboxDoc::entryAboutToGo, this,
            [this](CFolderNode* node, CBookmarkItem* entry) {
                if (int row = node == m_pFolderNode ? m_rows->RowOf(entry) : -1; row >= 0) {
                    m_rows->RemoveRow(row);
                }
            });
    connect(&m_doc, &CPinboxDoc::entriesAboutToGo, this,
            [this](CFolderNode* node, const std::vector<CBookmarkItem*>& entries) {
                if (node == m_pFolderNode) {
                    RemoveRowsOf(entries);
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

void CBrowseView::RemoveRowsOf(const std::vector<CBookmarkItem*>& entries) {
    // One walk over the rows, then each run of them removed at once, the
    // last run first so that the earlier rows keep their numbers.
    const std::unordered_set<const CBookmarkItem*> leaving(entries.begin(), entries.end());
    std::vector<std::pair<int, int>> runs; // first row, count
    for (int row = 0; row < m_rows->Count(); ++row) {
        if (leaving.count(m_rows->Item(row)) == 0) {
            continue;
        }
        if (!runs.empty() && runs.back().first + runs.back().second == row) {
            ++runs.back().second;
        } else {
            runs.emplace_back(row, 1);
        }
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        m_rows->RemoveRows(run->first, run->second);
    }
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
        // A stored width is the user's unless it is the default, which
        // earlier versions stored whether the user set it or not.
        int width = GetPrivateProfileInt("ColumnWidth", caption, defaultWidth, m_context.iniFile);
        bool widthSet = width != defaultWidth;
        Qt::Alignment align = Qt::AlignLeft;
        if (QString::fromStdString(alignment).compare(u"C", Qt::CaseInsensitive) == 0) {
            align = Qt::AlignHCenter;
        } else if (QString::fromStdString(alignment).compare(u"R", Qt::CaseInsensitive) == 0) {
            align = Qt::AlignRight;
        }
        m_rows->SetHeader(m_caption);
        m_details->header()->setDefaultAlignment(align | Qt::AlignVCenter);
        m_bFittingColumn = true;
        m_details->setColumnWidth(0, width);
        m_bFittingColumn = false;
        m_bColumnWidthSet = widthSet;
        ++m_nColumns;
    }
    FitColumn();
}

void CBrowseView::FitColumn() {
    if (m_nColumns == 0 || m_bColumnWidthSet) {
        return;
    }
    // The width beside a vertical scroll bar, whether it shows or not: a
    // folder that brings or takes away the bar lays the rows out once.
    int width = m_details->maximumViewportSize().width() -
                m_details->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                m_details->verticalScrollBar());
    m_bFittingColumn = true;
    m_details->setColumnWidth(0, std::max(1, width));
    m_bFittingColumn = false;
}

int CBrowseView::NaturalWidth(QAbstractItemView* view, const QModelIndex& index) const {
    if (view == m_list) {
        return m_itemSize->Natural(*m_list, index).width();
    }
    return view->sizeHintForIndex(index).width();
}

int CBrowseView::WidestTitle() const {
    std::vector<std::pair<std::size_t, int>> guesses;
    guesses.reserve(static_cast<std::size_t>(m_rows->Count()));
    for (int row = 0; row < m_rows->Count(); ++row) {
        guesses.emplace_back(WidthGuess(m_rows->Item(row)->m_szTitle), row);
    }
    std::size_t measured = std::min(kMeasuredTitles, guesses.size());
    std::nth_element(guesses.begin(), guesses.begin() + static_cast<std::ptrdiff_t>(measured),
                     guesses.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int widest = 0;
    for (std::size_t i = 0; i < measured; ++i) {
        widest = std::max(widest, NaturalWidth(m_list, m_rows->index(guesses[i].second, 0)));
    }
    return widest;
}

void CBrowseView::FitItemSize() {
    if (ActiveItemView() != m_list) {
        m_bWidestStale = true;
        return;
    }
    if (m_bWidestStale) {
        m_bWidestStale = false;
        m_nWidestTitle = WidestTitle();
    }
    QSize size;
    if (m_rows->Count() > 0) {
        int room = std::max(1, m_list->viewport()->width() - 2 * m_list->spacing());
        int height = m_itemSize->Natural(*m_list, m_rows->index(0, 0)).height();
        size = QSize(std::min(m_nWidestTitle, room), height);
    }
    if (size != m_itemSize->m_size) {
        m_itemSize->m_size = size;
        // The view keeps the size of its items until it lays them out again.
        if (m_list->isVisible()) {
            m_list->doItemsLayout();
        }
    }
}

void CBrowseView::ShowCutTitle(QAbstractItemView* view, const QPoint& point,
                               const QPoint& globalPoint) {
    QModelIndex index = view->indexAt(point);
    QRect rect = view->visualRect(index);
    if (!index.isValid() || NaturalWidth(view, index) <= rect.width()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(globalPoint, index.data().toString(), view->viewport(), rect);
}

int CBrowseView::ColumnWidth() const {
    return m_details->columnWidth(0);
}

void CBrowseView::SaveColumnWidths() {
    // A column that fills the pane has no width of its own to keep; a
    // settings file that cannot be written keeps the old width.
    if (m_nColumns > 0 && m_bColumnWidthSet) {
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

    CancelRename();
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
    FitItemSize();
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
    CancelRename();
    // The rows come in the folder's order again.
    m_details->header()->setSortIndicator(-1, Qt::DescendingOrder);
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

bool CBrowseView::OnSelectedClick(QAbstractItemView* view, const QModelIndex& index) {
    if (m_bDragSincePress || !index.isValid()) {
        return false;
    }
    m_renameView = view;
    m_renameIndex = index;
    m_renameTimer->start(QApplication::doubleClickInterval());
    return true;
}

void CBrowseView::CancelRename() {
    m_renameTimer->stop();
    m_renameIndex = QPersistentModelIndex();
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
    m_details->header()->setSortIndicator(column, m_bSortDescending ? Qt::DescendingOrder
                                                                    : Qt::AscendingOrder);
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
