#include "list/BookmarkListPane.h"

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/LooksTexts.h"
#include "document/Resource.h"
#include "document/SortCollator.h"
#include "framework/Colors.h"
#include "framework/FrameWindow.h"
#include "framework/SettingsWrite.h"
#include "framework/ShownText.h"
#include "list/DragItemView.h"
#include "list/RowDelegate.h"
#include "model/FolderContents.h"
#include "platform/IniFile.h"
#include "qtmodel/AccessibleText.h"
#include "qtmodel/EntryIcons.h"
#include "qtmodel/FolderTreeModel.h"
#include "qtmodel/ListRowModel.h"
#include "qtmodel/SearchHitsModel.h"
#include "res/Images.h"

#include <QApplication>
#include <QCollatorSortKey>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <utility>

// The list, icon and small-icon views give every item one size, which the
// pane sets; the uncut size is still there to measure.
class ItemSizeDelegate : public RowDelegate {
public:
    using RowDelegate::RowDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return m_size.isValid() ? m_size : QStyledItemDelegate::sizeHint(option, index);
    }
    QSize natural(const QAbstractItemView& view, const QModelIndex& index) {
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

// The address column's key in the ColumnWidth section, the same in every
// language, and its width until the user gives it one.
constexpr const char* kUrlWidthKey = "Address";
constexpr int kDefaultUrlWidth = 200;
constexpr const char* kThemeColoursKey = "ThemeColours";

// A guess of a title's width from its bytes: a character beyond ASCII counts
// double, as the full-width ones are drawn.
std::size_t widthGuess(const std::string& title) {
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

// The picture in the middle of a clear square of `size`, so that rows with
// and without an icon of their own line their titles up.
QPixmap centredIcon(const QPixmap& picture, QSize size) {
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap square(size * ratio);
    square.setDevicePixelRatio(ratio);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    const QSize shown = picture.deviceIndependentSize().toSize();
    painter.drawPixmap(
        QRect(QPoint((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2),
              shown),
        picture);
    return square;
}

// Shows the model in the view under the one selection given.
void showModelIn(QAbstractItemView& view, QAbstractItemModel& model,
                 QItemSelectionModel& selection) {
    view.setModel(&model);
    view.setSelectionModel(&selection);
    // The view (and a table's headers) made selections of their own for the
    // model, which that one replaced: left, each would follow the model's
    // every change for as long as it lives.
    for (QItemSelectionModel* made : view.findChildren<QItemSelectionModel*>()) {
        delete made;
    }
}

} // namespace

BookmarkListPane::BookmarkListPane(const PaneContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_doc(context.doc),
      m_folderRows(new ListRowModel(m_doc, this)), m_hitRows(new SearchHitsModel(m_doc, this)),
      m_rows(m_folderRows), m_selection(new QItemSelectionModel(m_rows, this)),
      m_stack(new QStackedLayout), m_list(new DragItemView<QListView>(*this)),
      m_details(new DetailsTable(*this)), m_renameTimer(new QTimer(this)),
      m_itemSize(new ItemSizeDelegate(strings::tr(strings::kAccTitleColumn), this)) {
    m_searchField = new QLineEdit(this);
    // The field and the rows are one page; a view shown in their place
    // (showInstead) another.
    m_pages = new QStackedLayout(this);
    m_rowsPage = new QWidget(this);
    m_pages->addWidget(m_rowsPage);
    auto* layout = new QVBoxLayout(m_rowsPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_searchField);
    layout->addLayout(m_stack);
    m_searchField->setPlaceholderText(strings::tr(strings::kSearchPlaceholder));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setAccessibleName(strings::tr(strings::kAccSearchField));
    // The clear button Qt adds to the field, shown while it holds text.
    if (auto* clear = m_searchField->findChild<QToolButton*>()) {
        clear->setAccessibleName(strings::tr(strings::kAccClearSearch));
    }
    setAccessibleName(strings::tr(strings::kAccListPane));
    forEachRowModel([](EntryRowModel& rows) {
        rows.setAccessibleHeader(strings::tr(strings::kAccTitleColumn));
    });
    m_searchField->installEventFilter(this);
    connect(m_searchField, &QLineEdit::textChanged, this,
            [this](const QString& text) { onSearchTextChanged(text); });
    const std::string& ini = m_context.iniFile;
    const bool themeColours = readIniInt("Settings", kThemeColoursKey, 0, ini) != 0;
    m_useImage = readIniInt("Settings", "UseImage", 1, ini) != 0;
    writeSetting("Settings", "UseImage", m_useImage ? 1 : 0, ini);
    const QPixmap icon = m_useImage ? centredIcon(listPageImage(), EntryIcons::kSize) : QPixmap();
    forEachRowModel([this, themeColours, &icon](EntryRowModel& rows) {
        rows.setFolderPath([this](const FolderContents* node) { return folderPath(node); });
        rows.setThemeColours(themeColours);
        rows.setIcon(icon);
        // Read on request only: nothing is kept per row.
        rows.m_describe = [](const Entry& entry) {
            return describeEntry(entry, currentThemeColors());
        };
    });

    // Measured before the views see the new rows, so that a new height
    // meets no sections yet.
    forEachRowModel([this](EntryRowModel& rows) {
        connect(&rows, &QAbstractItemModel::modelReset, m_details, &DetailsTable::fitRowHeight);
        connect(&rows, &QAbstractItemModel::rowsInserted, m_details,
                [this](const QModelIndex&, int first) {
                    if (first == 0) {
                        m_details->fitRowHeight();
                    }
                });
    });
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_details)}) {
        showModelIn(*view, *m_rows, *m_selection);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setAccessibleName(strings::tr(strings::kAccListPane));
        m_stack->addWidget(view);
    }
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(m_itemSize);
    m_details->setItemDelegate(new RowDelegate(strings::tr(strings::kAccTitleColumn), m_details));
    m_list->setResizeMode(QListView::Adjust);
    m_details->horizontalHeader()->setSectionsClickable(true);
    m_details->horizontalHeader()->setStretchLastSection(false);
    m_details->horizontalHeader()->setSortIndicatorShown(true);
    m_details->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    connect(m_details->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { onHeaderClicked(column); });
    // A width given other than by the pane's own fitting is the user's.
    connect(m_details->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (m_fittingColumn) {
                    return;
                }
                if (section == 0) {
                    m_columnWidthSet = true;
                } else if (m_rows->columnKind(section) == ListColumn::Address) {
                    m_urlWidth = size;
                } else if (!m_rows->hasExtraColumn() || section < m_rows->columnCount() - 1) {
                    // The link check's column keeps no width of its own.
                    m_folderWidth = size;
                }
                fitColumn();
            });
    // Titles added or changed may be wider than the widest so far; removed
    // ones leave it as it is. The details view needs none of it, so new rows
    // are measured only when the list shows in another view.
    auto remeasure = [this] {
        m_widestStale = true;
        fitItemSize();
    };
    auto widen = [this](int first, int last) {
        if (m_widestStale) {
            fitItemSize();
            return;
        }
        for (int row = first; row <= last; ++row) {
            m_widestTitle = std::max(m_widestTitle, naturalWidth(m_list, m_rows->index(row, 0)));
        }
        fitItemSize();
    };
    forEachRowModel([this, remeasure, widen](EntryRowModel& rows) {
        connect(&rows, &QAbstractItemModel::modelReset, this, remeasure);
        connect(&rows, &QAbstractItemModel::rowsInserted, this,
                [widen](const QModelIndex&, int first, int last) { widen(first, last); });
        connect(&rows, &QAbstractItemModel::dataChanged, this,
                [widen](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    widen(topLeft.row(), bottomRight.row());
                });
    });
    connect(m_selection, &QItemSelectionModel::selectionChanged, this,
            [this] { onCurrentRowChanged(); });
    connect(m_selection, &QItemSelectionModel::currentChanged, this,
            [this] { onCurrentRowChanged(); });
    // No focus proxy: Tab would reach the view through the pane, before the
    // search field above it. F6 comes through focusTarget().
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_details)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& position) { showContextMenu(view, position); });
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    m_renameTimer->setSingleShot(true);
    connect(m_renameTimer, &QTimer::timeout, this, [this] {
        QModelIndex index = std::exchange(m_renameIndex, QPersistentModelIndex());
        if (index.isValid() && m_renameView == activeItemView() && m_selection->isSelected(index)) {
            m_renameView->edit(index);
        }
    });
    registerCommands();
    followDocument();
}

BookmarkListPane::~BookmarkListPane() {
    saveColumnWidths();
}

void BookmarkListPane::followDocument() {
    // Any change of the entries leaves the search's index to be laid out
    // again.
    auto invalidate = [this] { m_search.invalidate(); };
    // The search may read the tree off the window's thread: it stops before
    // any change.
    connect(&m_doc, &BookmarkDocument::aboutToChange, this,
            [this] { m_search.treeAboutToChange(); });
    connect(&m_doc, &BookmarkDocument::entriesInserted, this, invalidate);
    connect(&m_doc, &BookmarkDocument::entriesAboutToGo, this, invalidate);
    // An edit lays out only the texts of the entry.
    connect(&m_doc, &BookmarkDocument::entryChanged, this,
            [this](Entry* entry) { m_search.entryChanged(entry); });
    connect(&m_doc, &BookmarkDocument::entriesReordered, this, [this] {
        m_search.invalidate();
        if (m_searching) {
            // Hits come in file order, which changed.
            onSearchTextChanged(m_searchField->text());
        }
    });
    // A folder put back, pasted or moved brings entries to the search, or
    // puts them in another order: no entry signal tells of it.
    auto foldersChanged = [this] {
        m_search.invalidate();
        if (m_searching) {
            onSearchTextChanged(m_searchField->text());
        }
    };
    connect(&m_doc, &BookmarkDocument::folderInserted, this, foldersChanged);
    connect(&m_doc, &BookmarkDocument::foldersReordered, this, foldersChanged);
    // Before the rows hear of it: the shown folder that goes is no longer
    // shown, its rename and sorting ended.
    connect(&m_doc, &BookmarkDocument::folderAboutToGo, this, [this](FolderContents* node) {
        m_search.invalidate();
        if (m_searchReturn != nullptr && m_doc.tree().contentsOf(m_searchReturn) == node) {
            m_searchReturn = nullptr;
        }
        if (!m_searching && node == shownFolder()) {
            showFolder(nullptr);
        }
    });
    // The rows follow the document themselves.
    forEachRowModel([this](EntryRowModel& rows) { rows.followDocument(m_selection); });
    connect(&m_doc, &BookmarkDocument::entryMoved, this, [this] {
        m_search.invalidate();
        // The focused entry keeps its role after the move.
        if (m_focusedSelected.isValid()) {
            m_selItem = m_focusedSelected.row();
        }
    });
    connect(&m_doc, &BookmarkDocument::treeAboutToReset, this, [this] {
        m_search.clear();
        m_searchReturn = nullptr;
        showFolder(nullptr);
        leaveSearch();
    });
    connect(&m_doc, &BookmarkDocument::treeReset, this,
            [this] { m_search.buildLater(m_doc.tree(), m_doc.rootFolder()); });
    // A title being typed is applied before any other change, not from
    // inside one.
    connect(&m_doc, &BookmarkDocument::commitPendingEdits, this, [this] {
        static_cast<DragItemView<QListView>*>(m_list)->commitEditor();
        m_details->commitEditor();
    });
}

void BookmarkListPane::initialUpdate() {
    if (std::exchange(m_initialized, true)) {
        return;
    }
    m_folderRows->setShownFolder(m_doc.rootNode());
    buildColumns(strings::kListColumns);
    int style = readIniInt("Settings", "ListStyleID", 3, m_context.iniFile);
    m_context.frame.dispatch(
        commandAt(CommandId::ViewLargeIcons, style >= 0 && style <= 3 ? style : 3));
}

void BookmarkListPane::buildColumns(const char* definition) {
    m_columns = 0;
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
        if (m_columns > 0) {
            continue;
        }
        m_caption = QString::fromStdString(caption);
        int defaultWidth = std::max(80, m_details->fontMetrics().horizontalAdvance(m_caption) + 15);
        // A stored width is the user's unless it is the default, which
        // earlier versions stored whether the user set it or not.
        int width = readIniInt("ColumnWidth", caption, defaultWidth, m_context.iniFile);
        bool widthSet = width != defaultWidth;
        Qt::Alignment align = Qt::AlignLeft;
        if (QString::fromStdString(alignment).compare(u"C", Qt::CaseInsensitive) == 0) {
            align = Qt::AlignHCenter;
        } else if (QString::fromStdString(alignment).compare(u"R", Qt::CaseInsensitive) == 0) {
            align = Qt::AlignRight;
        }
        // The stored width keeps the caption's key; the heading names what
        // the column shows.
        forEachRowModel(
            [](EntryRowModel& rows) { rows.setHeader(looks::tr(looks::kTitleColumn)); });
        m_details->horizontalHeader()->setDefaultAlignment(align | Qt::AlignVCenter);
        m_fittingColumn = true;
        m_details->setColumnWidth(0, width);
        m_fittingColumn = false;
        m_columnWidthSet = widthSet;
        ++m_columns;
    }
    const std::string& ini = m_context.iniFile;
    m_urlWidth = std::max(1, readIniInt("ColumnWidth", kUrlWidthKey, kDefaultUrlWidth, ini));
    m_urlColumn = readIniInt("Settings", "ShowUrlColumn", 0, ini) != 0;
    updateColumns();
}

void BookmarkListPane::updateColumns() {
    // A search's hits name their folder; the address follows when chosen.
    // Sections that come and go are no widths of the user's.
    std::vector<ListColumn> columns{ListColumn::Title};
    std::vector<ListColumn> hitColumns{ListColumn::Title, ListColumn::Folder};
    if (m_urlColumn) {
        columns.push_back(ListColumn::Address);
        hitColumns.push_back(ListColumn::Address);
    }
    m_fittingColumn = true;
    m_folderRows->setColumns(columns);
    m_hitRows->setColumns(hitColumns);
    m_fittingColumn = false;
    fitColumn();
}

void BookmarkListPane::showThemeColours(bool on) {
    forEachRowModel([on](EntryRowModel& rows) { rows.setThemeColours(on); });
    writeSetting("Settings", kThemeColoursKey, on ? 1 : 0, m_context.iniFile);
}

void BookmarkListPane::showUrlColumn(bool show) {
    m_urlColumn = show;
    writeSetting("Settings", "ShowUrlColumn", show ? 1 : 0, m_context.iniFile);
    updateColumns();
}

void BookmarkListPane::fitColumn() {
    if (m_columns == 0) {
        return;
    }
    // The width beside a vertical scroll bar, whether it shows or not: a
    // folder that brings or takes away the bar lays the rows out once.
    const int room = m_details->maximumViewportSize().width() -
                     m_details->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                     m_details->verticalScrollBar());
    const int last = m_rows->columnCount() - 1;
    const int readable = m_details->fontMetrics().averageCharWidth() * 12;
    // As it was after: a fitting may come while the views change model.
    QScopedValueRollback fitting(m_fittingColumn, true);
    if (!m_columnWidthSet) {
        // Alone, the title fills the pane; beside other columns it takes a
        // share that grows with the pane, and never less than a few words.
        const int share = last == 0 ? room : room * (last == 1 ? 1 : 2) / (last == 1 ? 2 : 5);
        m_details->setColumnWidth(0, std::max(last == 0 ? 1 : readable, share));
    }
    for (int column = 1; column < last; ++column) {
        m_details->setColumnWidth(column,
                                  m_folderWidth > 0 ? m_folderWidth : std::max(readable, room / 4));
    }
    // The last column fills what is left, at least its own width.
    if (last > 0) {
        int used = 0;
        for (int column = 0; column < last; ++column) {
            used += m_details->columnWidth(column);
        }
        const int own = m_rows->columnKind(last) == ListColumn::Address
                            ? m_urlWidth
                            : (m_folderWidth > 0 ? m_folderWidth : readable);
        m_details->setColumnWidth(last, std::max(own, room - used));
    }
}

int BookmarkListPane::naturalWidth(QAbstractItemView* view, const QModelIndex& index) const {
    if (view == m_list) {
        return m_itemSize->natural(*m_list, index).width();
    }
    return view->sizeHintForIndex(index).width();
}

int BookmarkListPane::widestTitle() const {
    std::vector<std::pair<std::size_t, int>> guesses;
    guesses.reserve(static_cast<std::size_t>(m_rows->count()));
    for (int row = 0; row < m_rows->count(); ++row) {
        guesses.emplace_back(widthGuess(m_rows->shownEntry(row)->title()), row);
    }
    std::size_t measured = std::min(kMeasuredTitles, guesses.size());
    std::nth_element(guesses.begin(), guesses.begin() + static_cast<std::ptrdiff_t>(measured),
                     guesses.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int widest = 0;
    for (std::size_t i = 0; i < measured; ++i) {
        widest = std::max(widest, naturalWidth(m_list, m_rows->index(guesses[i].second, 0)));
    }
    return widest;
}

void BookmarkListPane::fitItemSize() {
    if (activeItemView() != m_list) {
        m_widestStale = true;
        return;
    }
    if (m_widestStale) {
        m_widestStale = false;
        m_widestTitle = widestTitle();
    }
    QSize size;
    if (m_rows->count() > 0) {
        int room = std::max(1, m_list->viewport()->width() - 2 * m_list->spacing());
        int height = m_itemSize->natural(*m_list, m_rows->index(0, 0)).height();
        size = QSize(std::min(m_widestTitle, room), height);
    }
    if (size != m_itemSize->m_size) {
        m_itemSize->m_size = size;
        // The view keeps the size of its items until it lays them out again.
        if (m_list->isVisible()) {
            m_list->doItemsLayout();
        }
    }
}

void BookmarkListPane::showCutTitle(QAbstractItemView* view, const QPoint& point,
                                    const QPoint& globalPoint) {
    QModelIndex index = view->indexAt(point);
    QRect rect = view->visualRect(index);
    const bool separator = index.data(EntryRowModel::SeparatorRole).toBool();
    const bool cut = index.isValid() && !separator && naturalWidth(view, index) > rect.width();
    // Where no column shows it, a hit names its folder.
    if (QString path = index.data(Qt::ToolTipRole).toString();
        !path.isEmpty() && view != m_details && !cut) {
        QToolTip::showText(globalPoint, path, view->viewport(), rect);
        return;
    }
    if (!cut) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(globalPoint, index.data().toString(), view->viewport(), rect);
}

int BookmarkListPane::columnWidth() const {
    return m_details->columnWidth(0);
}

void BookmarkListPane::saveColumnWidths() {
    // A column that fills the pane has no width of its own to keep.
    if (m_columns > 0 && m_columnWidthSet) {
        writeSetting("ColumnWidth", m_caption.toStdString().c_str(), columnWidth(),
                     m_context.iniFile);
    }
    if (m_columns > 0 && m_urlWidth != kDefaultUrlWidth) {
        writeSetting("ColumnWidth", kUrlWidthKey, m_urlWidth, m_context.iniFile);
    }
}

void BookmarkListPane::setViewType(ListViewType type) {
    m_viewType = type;
    // Every view type edits titles in place; only a click on the label of a
    // selected row starts an edit.
    m_list->setEditTriggers(QAbstractItemView::SelectedClicked);
    m_details->setEditTriggers(QAbstractItemView::SelectedClicked);
    // Large icons keep each title on one line.
    m_list->setWordWrap(type != ListViewType::LargeIcons);

    cancelRename();
    bool hadFocus = activeItemView()->hasFocus();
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
    fitItemSize();
    // The view the stack hides takes no focus.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_details)}) {
        view->setFocusPolicy(view == activeItemView() ? Qt::StrongFocus : Qt::NoFocus);
    }
    if (hadFocus) {
        activeItemView()->setFocus();
    }
}

QAbstractItemView* BookmarkListPane::activeItemView() const {
    return static_cast<QAbstractItemView*>(m_stack->currentWidget());
}

QTableView* BookmarkListPane::detailsView() const {
    return m_details;
}

int BookmarkListPane::itemCount() const {
    return m_rows->count();
}

Entry* BookmarkListPane::itemData(int row) const {
    return m_rows->shownEntry(row);
}

FolderContents* BookmarkListPane::shownFolder() const {
    return m_folderRows->shownFolder();
}

void BookmarkListPane::onFolderRevealed(FolderContents* node, const std::vector<Entry*>& entries) {
    if (shownFolder() != node) {
        showFolder(node);
    }
    if (shownFolder() == node) {
        selectEntries(entries);
    }
}

void BookmarkListPane::selectFoundRow(FolderContents* node, int index) {
    if (node == nullptr || shownFolder() != node || index >= itemCount()) {
        return;
    }
    QAbstractItemView* views[] = {m_list, m_details};
    bool autoScroll[2];
    for (int i = 0; i < 2; ++i) {
        autoScroll[i] = views[i]->hasAutoScroll();
        views[i]->setAutoScroll(false);
    }
    QAbstractItemView* active = activeItemView();
    active->selectionModel()->setCurrentIndex(active->model()->index(index, 0),
                                              QItemSelectionModel::Select);
    for (int i = 0; i < 2; ++i) {
        views[i]->setAutoScroll(autoScroll[i]);
    }
}

void BookmarkListPane::showInstead(QWidget* view) {
    if (view == nullptr) {
        if (m_pages->currentWidget() != m_rowsPage) {
            const bool hadFocus = m_pages->currentWidget()->hasFocus() ||
                                  m_pages->currentWidget()->isAncestorOf(focusWidget());
            m_pages->setCurrentWidget(m_rowsPage);
            setFocusProxy(activeItemView());
            if (hadFocus) {
                activeItemView()->setFocus();
            }
        }
        return;
    }
    cancelRename();
    leaveSearch();
    showFolder(nullptr);
    if (m_pages->indexOf(view) < 0) {
        m_pages->addWidget(view);
    }
    m_pages->setCurrentWidget(view);
    setFocusProxy(view);
}

QWidget* BookmarkListPane::shownInstead() const {
    return m_pages->currentWidget() == m_rowsPage ? nullptr : m_pages->currentWidget();
}

void BookmarkListPane::showFolder(FolderContents* node) {
    cancelRename();
    if (node != nullptr) {
        leaveSearch();
        showInstead(nullptr);
    }
    // The rows come in the folder's order again.
    m_details->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    m_focusedSelected = QPersistentModelIndex();
    if (node == nullptr) {
        m_folderRows->setShownFolder(nullptr);
        m_folderRows->setRows({});
        return;
    }
    m_folderRows->setShownFolder(node);
    m_folderRows->setRows(std::vector<Entry*>(node->m_itemList.begin(), node->m_itemList.end()));
}

void BookmarkListPane::onSearchTextChanged(const QString& text) {
    if (QuickSearch::queryWords(text).empty()) {
        if (m_searching) {
            endSearch();
        }
        return;
    }
    if (!m_searching) {
        cancelRename();
        // The tree shows no folder while the rows come from all of them.
        m_searchReturn = nullptr;
        emit searchStarted();
        showFolder(nullptr);
        m_searching = true;
        showRows(m_hitRows);
        updateColumns();
        m_context.frame.updateCommandStates();
    }
    m_details->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    m_focusedSelected = QPersistentModelIndex();
    // Over a large file the hits come once found, off this thread.
    m_search.start(m_doc.tree(), m_doc.rootFolder(), text, [this](std::vector<SearchHit> hits) {
        if (m_searching) {
            m_hitRows->setHits(std::move(hits));
            announceSearchHits();
        }
    });
}

void BookmarkListPane::forEachRowModel(const std::function<void(EntryRowModel&)>& apply) {
    apply(*m_folderRows);
    apply(*m_hitRows);
}

void BookmarkListPane::showRows(EntryRowModel* rows) {
    if (rows == m_rows) {
        return;
    }
    // A new model gives the details view new sections, whose widths are no
    // user's: the title keeps the width it had; the others are fitted again.
    const int titleWidth = m_details->columnWidth(0);
    QScopedValueRollback fitting(m_fittingColumn, true);
    m_selection->clear();
    m_rows = rows;
    m_selection->setModel(rows);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_details)}) {
        showModelIn(*view, *rows, *m_selection);
    }
    m_details->setColumnWidth(0, titleWidth);
}

void BookmarkListPane::leaveSearch() {
    if (!std::exchange(m_searching, false)) {
        return;
    }
    QSignalBlocker quiet(m_searchField);
    m_searchField->clear();
    m_hitRows->setHits({});
    showRows(m_folderRows);
    updateColumns();
    announceSearchHits();
    m_context.frame.updateCommandStates();
}

void BookmarkListPane::endSearch() {
    if (!m_searching) {
        return;
    }
    leaveSearch();
    Folder* folder = std::exchange(m_searchReturn, nullptr);
    if (folder == nullptr) {
        folder = m_doc.rootFolder();
    }
    if (folder != nullptr) {
        emit folderRequested(folder);
    }
}

void BookmarkListPane::onShowFolder() {
    int row = m_selItem;
    Entry* entry = m_searching ? itemData(row) : nullptr;
    if (entry == nullptr) {
        return;
    }
    Folder* folder = m_search.folderOf(m_rows->contentsOf(row));
    if (folder == nullptr) {
        folder = m_doc.folderOf(m_rows->contentsOf(row));
    }
    leaveSearch();
    m_searchReturn = nullptr;
    m_doc.reveal(folder, {entry});
    activeItemView()->setFocus();
}

FolderContents* BookmarkListPane::folderOfRow(int row) const {
    return m_rows->folderOf(row);
}

QString BookmarkListPane::folderPath(const FolderContents* node) const {
    Folder* folder = m_search.folderOf(node);
    if (folder == nullptr) {
        folder = m_doc.folderOf(node);
    }
    QStringList names;
    const FolderTree& tree = m_doc.tree();
    for (; folder != nullptr; folder = tree.parentOf(folder)) {
        names.prepend(shownTitle(tree.nameOf(folder)));
    }
    return names.join(u'/');
}

void BookmarkListPane::onCurrentRowChanged() {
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
    m_selItem = row;
    if (Entry* item = itemData(row); item != nullptr) {
        emit entryChosen(item, folderOfRow(row));
    }
}

bool BookmarkListPane::onSelectedClick(QAbstractItemView* view, const QModelIndex& index) {
    if (m_dragSincePress || !index.isValid()) {
        return false;
    }
    m_renameView = view;
    m_renameIndex = index;
    m_renameTimer->start(QApplication::doubleClickInterval());
    return true;
}

void BookmarkListPane::cancelRename() {
    m_renameTimer->stop();
    m_renameIndex = QPersistentModelIndex();
}

void BookmarkListPane::onHeaderClicked(int column) {
    m_sortDescending = !m_sortDescending;
    m_details->horizontalHeader()->setSortIndicator(column, m_sortDescending ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder);
    // The text as the column shows it, in the user's language: the title,
    // the address, or a hit's folder path.
    const QCollator collator = sortCollator();
    const ListColumn kind = m_rows->columnKind(column);
    std::unordered_map<const Entry*, QCollatorSortKey> keys;
    for (int row = 0; row < m_rows->count(); ++row) {
        if (const Entry* entry = itemData(row)) {
            const QString shown = kind == ListColumn::Folder    ? folderPath(m_rows->folderOf(row))
                                  : kind == ListColumn::Address ? shownText(entry->url())
                                                                : shownTitle(entry->title());
            keys.emplace(entry, collator.sortKey(shown));
        }
    }
    const bool descending = m_sortDescending;
    m_rows->sortRows([&keys, descending](const Entry* a, const Entry* b) {
        auto first = keys.find(a);
        auto second = keys.find(b);
        if (first == keys.end() || second == keys.end()) {
            return false;
        }
        int order = first->second.compare(second->second);
        return descending ? order > 0 : order < 0;
    });
    // The focused entry keeps its role after the move, so the commands that
    // act on the last selected row still find it.
    if (m_focusedSelected.isValid()) {
        m_selItem = m_focusedSelected.row();
    }
}
