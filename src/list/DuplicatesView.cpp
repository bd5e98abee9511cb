/*
 * Lists groups of duplicate bookmarks in a tree under a summary line and turns the user's choice
 * into document commands. An action collects the groups, either the selected ones or all of them,
 * has a plan function work out a TreeChange and passes it to execute, which gives it to the
 * document. When the model resets, the position of the selection is saved beforehand and restored
 * in onReset. Following the document starts with start and ends when the view is hidden.
 */
#include "list/DuplicatesView.h"

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/DuplicateCommands.h"
#include "document/TreeChangeCommand.h"
#include "framework/FrameWindow.h"
#include "qtmodel/DuplicatesModel.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <span>

DuplicatesView::DuplicatesView(const PaneContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_model(new DuplicatesModel(context.doc, this)),
      m_tree(new QTreeView(this)), m_summary(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_summary);
    layout->addWidget(m_tree);
    setAccessibleName(duplicateTexts::tr(duplicateTexts::kAccView));
    m_tree->setAccessibleName(duplicateTexts::tr(duplicateTexts::kAccView));
    // This comes before the connections below for two reasons: it creates the selection model they
    // use, and it connects the tree's own reset first, so that the tree has dropped its old
    // selection by the time onReset makes a new one.
    m_tree->setModel(m_model);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree measures one row and takes the rest to be as high, so a row that needs more height
    // would be cut off.
    m_tree->setUniformRowHeights(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { showContextMenu(position); });
    // The rows must be read before the reset, which clears the selection and the current row. With
    // groups 2 and 4 selected, 2 is kept; with none selected, the group of the current row.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        std::vector<int> selected = selectedGroups();
        m_selectAfterReset = selected.empty() ? currentGroup() : selected.front();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { onReset(); });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                const int member = m_model->memberOf(current);
                // A group's own row has no member and gives -1, which must not reach the cast
                // below: as an unsigned index it would be far out of range.
                if (member >= 0) {
                    const DuplicateMember& chosen =
                        m_model->groups()[static_cast<std::size_t>(m_model->groupOf(current))]
                            .members[static_cast<std::size_t>(member)];
                    emit entryChosen(chosen.entry, chosen.node);
                }
            });
    // Enter or a double click shows the bookmark where it lies.
    connect(m_tree, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { revealMember(index); });
    setFocusProxy(m_tree);
    m_context.frame.defineCommands(menuItems());
    m_context.frame.defineCommands(keepItems());
    // The commands act on the chosen groups and the current bookmark.
    FrameWindow& frame = m_context.frame;
    frame.updateStatesOn(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged);
    frame.updateStatesOn(m_tree->selectionModel(), &QItemSelectionModel::currentChanged);
    frame.updateStatesOn(m_model, &QAbstractItemModel::modelReset);
}

void DuplicatesView::start() {
    m_selectAfterReset = 0;
    m_model->setActive(true);
}

void DuplicatesView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A window minimised keeps its view; one put away stops following.
    if (!event->spontaneous() && m_model->isActive()) {
        // The model stops before closed is emitted, so whoever handles the signal meets a view
        // that no longer follows the document. The isActive test keeps a view that was not
        // following from emitting it.
        m_model->setActive(false);
        emit closed();
    }
}

void DuplicatesView::onReset() {
    const auto& groups = m_model->groups();
    m_summary->setText(groups.empty() ? duplicateTexts::tr(duplicateTexts::kNoDuplicates)
                                      : duplicateTexts::tr(duplicateTexts::kSummary)
                                            .arg(groups.size())
                                            .arg(m_model->memberCount()));
    // The selection stays where it was: on the group that took the place of
    // the one acted on.
    if (!groups.empty() && m_selectAfterReset >= 0) {
        // The saved number may lie past the new end: if group 4 was the last of five and is gone,
        // min(4, 3) selects group 3.
        selectGroup(std::min(m_selectAfterReset, static_cast<int>(groups.size()) - 1));
    }
    m_selectAfterReset = -1;
    for (int column = 0; column < DuplicatesModel::AddedColumn; ++column) {
        m_tree->resizeColumnToContents(column);
    }
}

// A group's row and the rows under it all give the same group number, so rows giving 2, 2, 0, 2
// come out as 0, 2. The sort has to come first, because unique drops only neighbouring repeats.
std::vector<int> DuplicatesView::selectedGroups() const {
    std::vector<int> groups;
    for (const QModelIndex& index : m_tree->selectionModel()->selectedRows()) {
        groups.push_back(m_model->groupOf(index));
    }
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

int DuplicatesView::currentGroup() const {
    return m_model->groupOf(m_tree->currentIndex());
}

int DuplicatesView::currentMember() const {
    return m_model->memberOf(m_tree->currentIndex());
}

// The group must exist. Its own row becomes current, not a bookmark under it, so no entryChosen
// follows from this.
void DuplicatesView::selectGroup(int group) {
    QModelIndex index = m_model->groupIndex(group);
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_tree->scrollTo(index);
}

bool DuplicatesView::canAct(bool allGroups) const {
    if (!m_model->isActive() || m_model->groups().empty()) {
        return false;
    }
    return allGroups || !selectedGroups().empty();
}

// Only the current row counts here, whether or not it is selected.
bool DuplicatesView::canActOnCurrentMember() const {
    return m_model->isActive() && currentMember() >= 0;
}

// Returns copies, so the plans do not depend on the model's own list, which a reset may replace.
std::vector<DuplicateGroup> DuplicatesView::chosenGroups(bool allGroups) const {
    const auto& groups = m_model->groups();
    if (allGroups) {
        return groups;
    }
    std::vector<DuplicateGroup> chosen;
    for (int group : selectedGroups()) {
        chosen.push_back(groups[static_cast<std::size_t>(group)]);
    }
    return chosen;
}

// An empty change is dropped, so an action that alters nothing leaves no command with the
// document. The name is the source text, translated here.
void DuplicatesView::execute(TreeChange change, const char* name) {
    if (change.isEmpty()) {
        return;
    }
    m_context.doc.execute(
        new TreeChangeCommand(m_context.doc, std::move(change), duplicateTexts::tr(name)));
}

// For InFolder the folder comes from the current row, while the groups come from the selection or
// are all of them. The one folder is therefore applied to each chosen group, even if the current
// row lies in none of them. The other rules leave the folder null.
void DuplicatesView::keepOne(KeepRule::Which which, bool allGroups) {
    KeepRule rule{which, nullptr};
    if (which == KeepRule::Which::InFolder) {
        // The folder of the bookmark the user points at.
        const int group = currentGroup();
        const int member = currentMember();
        // With a group's row current, or none, there is no folder to take and nothing is done.
        if (member < 0) {
            return;
        }
        rule.folder = m_model->groups()[static_cast<std::size_t>(group)]
                          .members[static_cast<std::size_t>(member)]
                          .folder;
    }
    const std::vector<DuplicateGroup> groups = chosenGroups(allGroups);
    execute(planKeepOne(groups, rule), duplicateTexts::kCmdKeepOne);
}

void DuplicatesView::merge(bool allGroups) {
    const std::vector<DuplicateGroup> groups = chosenGroups(allGroups);
    execute(planMerge(groups), duplicateTexts::kCmdMerge);
}

void DuplicatesView::mergeWithTitle() {
    const int group = currentGroup();
    const int member = currentMember();
    if (member < 0) {
        return;
    }
    const DuplicateGroup& chosen = m_model->groups()[static_cast<std::size_t>(group)];
    // The first number counts within the span handed over, not within the model: for bookmark 2 of
    // group 5 the span holds that group alone, and the pick is {0, 2}.
    const MergePick pick{0, static_cast<std::size_t>(member)};
    // The plan is worked out in full before execute runs, so the reference into the model's groups
    // is read before the document changes.
    execute(planMerge(std::span(&chosen, 1), std::span(&pick, 1)), duplicateTexts::kCmdMerge);
}

void DuplicatesView::notDuplicate(bool allGroups) {
    const std::vector<DuplicateGroup> groups = chosenGroups(allGroups);
    execute(planNotDuplicate(groups), duplicateTexts::kCmdNotDuplicate);
}

void DuplicatesView::revealMember(const QModelIndex& index) {
    const int member = m_model->memberOf(index);
    // Activating a group's row reveals nothing, as it stands for no single bookmark.
    if (member < 0) {
        return;
    }
    const DuplicateMember& chosen =
        m_model->groups()[static_cast<std::size_t>(m_model->groupOf(index))]
            .members[static_cast<std::size_t>(member)];
    m_context.doc.reveal(chosen.folder, {chosen.entry});
}

std::vector<FrameWindow::MenuItem> DuplicatesView::menuItems() {
    auto text = [](const char* source) { return duplicateTexts::tr(source); };
    return {{CommandId::MergeGroup, text(duplicateTexts::kMenuMerge)},
            {CommandId::MergeWithTitle, text(duplicateTexts::kMenuMergeWithTitle)},
            {},
            {CommandId::NotDuplicate, text(duplicateTexts::kMenuNotDuplicate)},
            {},
            {CommandId::CloseDuplicates, text(duplicateTexts::kMenuClose)}};
}

std::vector<FrameWindow::MenuItem> DuplicatesView::keepItems() {
    auto text = [](const char* source) { return duplicateTexts::tr(source); };
    return {{CommandId::KeepOldest, text(duplicateTexts::kMenuKeepOldest)},
            {CommandId::KeepNewest, text(duplicateTexts::kMenuKeepNewest)},
            {CommandId::KeepInFolder, text(duplicateTexts::kMenuKeepInFolder)}};
}

void DuplicatesView::showContextMenu(const QPoint& position) {
    auto text = [](const char* source) { return duplicateTexts::tr(source); };
    FrameWindow& frame = m_context.frame;
    QMenu* menu = frame.makePopupMenu(this, menuItems());
    // Keep One first, with its choice of which one.
    QMenu* keep = frame.makePopupMenu(menu, keepItems());
    keep->setTitle(text(duplicateTexts::kMenuKeepOne));
    frame.bindMenu(keep);
    // Taking the front action relies on menuItems never being empty.
    menu->insertMenu(menu->actions().front(), keep);
    // The position arrives in the coordinates of the viewport, not of the tree, whose header would
    // shift the menu.
    frame.trackPopupMenu(menu, m_tree->viewport()->mapToGlobal(position));
    // Deletion waits for the event loop, so the menu outlives the handling of the item just
    // picked.
    menu->deleteLater();
}
