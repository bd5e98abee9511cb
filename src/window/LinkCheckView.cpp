#include "window/LinkCheckView.h"

#include "document/BookmarkDocument.h"
#include "document/LinkCommands.h"
#include "framework/ShownText.h"
#include "linkcheck/LinkChecker.h"
#include "links/LinkPlan.h"
#include "links/LinkRecord.h"
#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"
#include "qtmodel/EntryRowModel.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// Results are stored in batches: a change per result would be slow for
// thousands, one at the end would lose them all to a crash.
constexpr std::size_t kBatch = 200;
constexpr int kBatchMs = 2000;

} // namespace

LinkCheckView::LinkCheckView(BookmarkDocument& doc, QStatusBar& bar, int timeoutMs, QObject* parent)
    : QObject(parent), m_doc(doc), m_statusBar(bar), m_flushTimer(new QTimer(this)),
      m_label(new QLabel(&bar)), m_bar(new QProgressBar(&bar)),
      m_pause(new QPushButton(linktexts::tr(linktexts::kPause), &bar)),
      m_stop(new QPushButton(linktexts::tr(linktexts::kStop), &bar)) {
    LinkCheckSettings settings;
    settings.timeoutMs = timeoutMs;
    m_checker = std::make_unique<LinkChecker>(settings);
    connect(m_checker.get(), &LinkChecker::checked, this, &LinkCheckView::onChecked);
    connect(m_checker.get(), &LinkChecker::progress, this, &LinkCheckView::onProgress);
    connect(m_checker.get(), &LinkChecker::finished, this, &LinkCheckView::onFinished);

    m_flushTimer->setSingleShot(true);
    m_flushTimer->setInterval(kBatchMs);
    connect(m_flushTimer, &QTimer::timeout, this, &LinkCheckView::flush);

    m_bar->setAccessibleName(linktexts::tr(linktexts::kCheckLinks));
    m_bar->setMaximumWidth(200);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_label, m_bar, m_pause, m_stop}) {
        bar.addPermanentWidget(widget);
        widget->hide();
    }
    connect(m_pause, &QPushButton::clicked, this, &LinkCheckView::togglePause);
    connect(m_stop, &QPushButton::clicked, this, &LinkCheckView::stop);

    // Results go in before any other change, undo, save or save prompt.
    connect(&doc, &BookmarkDocument::commitPendingEdits, this, &LinkCheckView::flush);
    connect(
        &doc, &BookmarkDocument::entriesAboutToGo, this,
        [this](FolderContents*, const std::vector<Entry*>& entries) { forgetEntries(entries); });
    connect(&doc, &BookmarkDocument::folderAboutToGo, this, &LinkCheckView::forgetNode);
    connect(&doc, &BookmarkDocument::treeAboutToReset, this, &LinkCheckView::forgetAll);
    connect(&doc, &BookmarkDocument::treeReset, this, [this] { showLinkColumn(fileHasResults()); });
}

LinkCheckView::~LinkCheckView() {
    // The status bar's widgets may be gone already, and so may the reason to
    // store anything: nothing more comes here.
    m_checker->disconnect(this);
    m_checker->stop();
}

bool LinkCheckView::isRunning() const {
    return m_checker->isRunning();
}

bool LinkCheckView::isPaused() const {
    return m_checker->isPaused();
}

void LinkCheckView::check(Folder* folder, bool withSubfolders) {
    if (folder == nullptr) {
        folder = m_doc.rootFolder();
        withSubfolders = true;
    }
    if (folder == nullptr) {
        return;
    }
    stop();
    m_doc.finishPendingEdits();
    LinkPlan plan = planLinkCheck(m_doc.tree(), {folder, withSubfolders, m_checkAll}, secondsNow());
    ++m_run;
    m_problems = 0;
    m_jobs.clear();
    m_jobOf.clear();
    m_jobsOfNode.clear();
    std::vector<std::string> addresses;
    addresses.reserve(plan.toCheck.size());
    for (PlannedLink& link : plan.toCheck) {
        int job = static_cast<int>(m_jobs.size());
        FolderContents* node =
            link.folder != nullptr ? m_doc.tree().contentsOf(link.folder) : nullptr;
        m_jobs.push_back({link.item, node, link.item->url().str()});
        m_jobOf.emplace(link.item, job);
        m_jobsOfNode[node].push_back(job);
        addresses.push_back(std::move(link.address));
    }
    // What was left out is said at the end, when the status bar has room.
    m_skipped = linktexts::tr(linktexts::kSkipped)
                    .arg(static_cast<qlonglong>(plan.notWeb.size()))
                    .arg(static_cast<qlonglong>(plan.recent.size()));
    if (addresses.empty()) {
        m_statusBar.showMessage(linktexts::tr(linktexts::kNothing).arg(m_skipped));
        emit checkEnded();
        return;
    }
    m_statusBar.clearMessage();
    m_label->setToolTip(m_skipped);
    showLinkColumn(true);
    m_bar->setRange(0, static_cast<int>(addresses.size()));
    m_bar->setValue(0);
    showRunning(true);
    onProgress(0, static_cast<int>(addresses.size()));
    m_checker->start(addresses);
}

void LinkCheckView::togglePause() {
    if (!isRunning()) {
        return;
    }
    if (isPaused()) {
        m_checker->resume();
    } else {
        m_checker->pause();
    }
    m_pause->setText(linktexts::tr(isPaused() ? linktexts::kResume : linktexts::kPause));
    onProgress(m_checker->done(), m_checker->left());
}

void LinkCheckView::stop() {
    if (isRunning()) {
        // finished(true) comes from inside stop().
        m_checker->stop();
    }
    flush();
}

void LinkCheckView::onChecked(int job, const LinkResult& result) {
    if (job < 0 || static_cast<std::size_t>(job) >= m_jobs.size()) {
        return;
    }
    if (::isProblem(result.state)) {
        ++m_problems;
    }
    m_pending.emplace_back(job, result);
    if (m_pending.size() >= kBatch) {
        flush();
    } else if (!m_flushTimer->isActive()) {
        m_flushTimer->start();
    }
}

void LinkCheckView::flush() {
    m_flushTimer->stop();
    // Taken out first: the push asks for pending edits, which comes here.
    std::vector<std::pair<int, LinkResult>> pending = std::move(m_pending);
    m_pending.clear();
    const std::int64_t now = secondsNow();
    std::vector<EntryBatchCommand::Change> changes;
    for (const auto& [job, result] : pending) {
        const Job& checked = m_jobs[static_cast<std::size_t>(job)];
        Entry* entry = checked.entry;
        // Deleted during the check, or given another address meanwhile.
        if (entry == nullptr || entry->url().view() != checked.url) {
            continue;
        }
        EntryFields fields = EntryFields::of(*entry);
        storeLinkResult(fields.attributes, result, now);
        changes.emplace_back(entry, std::move(fields));
    }
    if (!changes.empty()) {
        m_doc.execute(new EntryBatchCommand(m_doc, linktexts::tr(linktexts::kCheckLinks),
                                            std::move(changes), m_run));
    }
}

void LinkCheckView::onProgress(int done, int left) {
    m_bar->setValue(done);
    m_label->setText(
        linktexts::tr(isPaused() ? linktexts::kPaused : linktexts::kProgress).arg(done).arg(left));
}

void LinkCheckView::onFinished(bool stopped) {
    flush();
    showRunning(false);
    const int done = m_checker->done();
    if (stopped) {
        m_statusBar.showMessage(
            linktexts::tr(linktexts::kStopped).arg(done).arg(m_checker->left()).arg(m_skipped));
    } else {
        m_statusBar.showMessage(
            linktexts::tr(linktexts::kFinished).arg(done).arg(m_problems).arg(m_skipped));
    }
    emit checkEnded();
}

void LinkCheckView::showRunning(bool running) {
    m_pause->setText(linktexts::tr(linktexts::kPause));
    for (QWidget* widget : std::initializer_list<QWidget*>{m_label, m_bar, m_pause, m_stop}) {
        widget->setVisible(running);
    }
}

void LinkCheckView::forgetEntries(const std::vector<Entry*>& entries) {
    for (const Entry* entry : entries) {
        if (auto found = m_jobOf.find(entry); found != m_jobOf.end()) {
            m_jobs[static_cast<std::size_t>(found->second)].entry = nullptr;
            m_jobOf.erase(found);
        }
    }
}

void LinkCheckView::forgetNode(FolderContents* node) {
    auto found = m_jobsOfNode.find(node);
    if (found == m_jobsOfNode.end()) {
        return;
    }
    for (int job : found->second) {
        Job& gone = m_jobs[static_cast<std::size_t>(job)];
        if (gone.entry != nullptr) {
            m_jobOf.erase(gone.entry);
            gone.entry = nullptr;
        }
    }
    m_jobsOfNode.erase(found);
}

void LinkCheckView::forgetAll() {
    // Nothing of the old tree may be written to once it goes.
    m_pending.clear();
    m_checker->stop();
    m_pending.clear();
    m_jobs.clear();
    m_jobOf.clear();
    m_jobsOfNode.clear();
}

void LinkCheckView::stopOnClose(QObject* window) {
    window->installEventFilter(this);
}

bool LinkCheckView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        stop();
    }
    return QObject::eventFilter(watched, event);
}

bool LinkCheckView::isMoved(const Entry& entry) {
    // Asked of every selected row whenever the selection changes.
    if (!hasMovedAddress(entry.attributes().view())) {
        return false;
    }
    LinkRecord record = readLinkRecord(entry.attributes().view());
    return record.state() == LinkState::Moved && !record.movedTo.empty();
}

bool LinkCheckView::isProblem(const Entry& entry) {
    std::optional<LinkState> state = readLinkRecord(entry.attributes().view()).state();
    return state && ::isProblem(*state);
}

QString LinkCheckView::cellText(const Entry& entry) {
    LinkRecord record = readLinkRecord(entry.attributes().view());
    std::optional<LinkState> state = record.state();
    if (!state) {
        return {};
    }
    switch (*state) {
    case LinkState::Ok:
        return linktexts::tr(linktexts::kOk);
    case LinkState::Moved:
        return linktexts::tr(linktexts::kMoved) + QStringLiteral(" → ") +
               QString::fromStdString(record.movedTo);
    case LinkState::Elsewhere:
        return linktexts::tr(linktexts::kElsewhere);
    case LinkState::Blocked:
        return linktexts::tr(linktexts::kBlocked) + QLatin1Char(' ') +
               QString::fromStdString(record.status);
    case LinkState::Gone:
    case LinkState::Failing: {
        QString text = QString::fromStdString(record.status);
        if (*state == LinkState::Gone) {
            text = linktexts::tr(linktexts::kGone) + QLatin1Char(' ') + text;
        }
        if (isDead(record)) {
            text = linktexts::tr(linktexts::kDead) + QLatin1Char(' ') + text;
        }
        return text;
    }
    }
    return {};
}

bool LinkCheckView::updateAddresses(const std::vector<Entry*>& entries) {
    const std::int64_t now = secondsNow();
    std::vector<EntryBatchCommand::Change> changes;
    for (Entry* entry : entries) {
        if (entry == nullptr || !isMoved(*entry)) {
            continue;
        }
        LinkRecord record = readLinkRecord(entry->attributes().view());
        EntryFields fields = EntryFields::of(*entry);
        fields.url = encodeEntities(record.movedTo);
        // The new address has not been checked itself: the next check asks it.
        clearLinkRecord(fields.attributes);
        touchLastModified(fields.attributes, now);
        changes.emplace_back(entry, std::move(fields));
    }
    if (changes.empty()) {
        return false;
    }
    m_doc.execute(
        new EntryBatchCommand(m_doc, linktexts::tr(linktexts::kUpdateAddress), std::move(changes)));
    return true;
}

void LinkCheckView::attachList(std::vector<EntryRowModel*> models,
                               std::vector<QAbstractItemView*> views) {
    m_models = std::move(models);
    m_views = std::move(views);
    auto apply = [this] {
        if (m_problemsOnly) {
            applyFilter();
        }
    };
    for (EntryRowModel* rows : m_models) {
        // A result changes a row or a few: only those are looked at again.
        connect(rows, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& first, const QModelIndex& last) {
                    if (m_problemsOnly) {
                        applyFilter(first.row(), last.row() + 1);
                    }
                });
        connect(rows, &QAbstractItemModel::modelReset, this, apply);
        connect(rows, &QAbstractItemModel::rowsInserted, this, apply);
        connect(rows, &QAbstractItemModel::rowsRemoved, this, apply);
        connect(rows, &QAbstractItemModel::rowsMoved, this, apply);
        connect(rows, &QAbstractItemModel::layoutChanged, this, apply);
    }
    for (QAbstractItemView* view : m_views) {
        if (QItemSelectionModel* selection = view->selectionModel(); selection != nullptr) {
            connect(selection, &QItemSelectionModel::selectionChanged, this, apply);
        }
    }
    showLinkColumn(fileHasResults());
}

void LinkCheckView::setProblemsOnly(bool on) {
    m_problemsOnly = on;
    applyFilter();
}

void LinkCheckView::applyFilter(int first, int end) {
    // The rows the views show now: a folder's or a search's.
    const auto* rows =
        m_views.empty() ? nullptr : dynamic_cast<const EntryRowModel*>(m_views[0]->model());
    if (rows == nullptr) {
        return;
    }
    const int count = rows->count();
    first = std::max(0, first);
    end = end < 0 ? count : std::min(end, count);
    std::vector<bool> hidden(static_cast<std::size_t>(count));
    for (int row = first; row < end; ++row) {
        const Entry* entry = rows->shownEntry(row);
        hidden[static_cast<std::size_t>(row)] =
            m_problemsOnly && (entry == nullptr || !isProblem(*entry));
    }
    for (QAbstractItemView* view : m_views) {
        auto* list = qobject_cast<QListView*>(view);
        auto* table = qobject_cast<QTableView*>(view);
        for (int row = first; row < end; ++row) {
            const bool hide = hidden[static_cast<std::size_t>(row)];
            if (list != nullptr && list->isRowHidden(row) != hide) {
                list->setRowHidden(row, hide);
            } else if (table != nullptr && table->isRowHidden(row) != hide) {
                table->setRowHidden(row, hide);
            }
        }
    }
    // What is hidden is not acted on: no selected row stays out of sight.
    if (QItemSelectionModel* selection = m_views.empty() ? nullptr : m_views[0]->selectionModel();
        selection != nullptr && m_problemsOnly) {
        for (const QModelIndex& index : selection->selectedRows()) {
            if (index.row() >= first && index.row() < end &&
                hidden[static_cast<std::size_t>(index.row())]) {
                selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            }
        }
    }
}

void LinkCheckView::showLinkColumn(bool show) {
    for (EntryRowModel* rows : m_models) {
        if (show) {
            rows->setExtraColumn(linktexts::tr(linktexts::kLinkColumn),
                                 [](const Entry& entry) { return cellText(entry); });
        } else {
            rows->setExtraColumn({}, {});
        }
    }
}

bool LinkCheckView::fileHasResults() const {
    if (m_doc.rootFolder() == nullptr) {
        return false;
    }
    return anyLinkChecked(m_doc.tree(), m_doc.rootFolder());
}
