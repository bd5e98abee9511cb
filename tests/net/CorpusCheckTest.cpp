// A real export, its addresses pointed at a loopback server of every kind of
// answer: each bookmark gets the result of its kind, and none is called dead.

#include "CheckRun.h"
#include "LoopbackServer.h"
#include "links/LinkPlan.h"
#include "links/LinkRecord.h"
#include "model/BookmarkReader.h"
#include "model/FolderContents.h"

#include <gtest/gtest.h>

namespace {

// The tree functions need colours, but nothing here checks them.
constexpr ThemeColors kColors{0, 16777215};

TEST(CorpusLinkCheck, EveryBookmarkOfARealExportGetsItsKindsResult) {
    FolderTree tree;
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kColors);
    const std::string path = std::string(PINBOX_CORPUS_DIR) + "/firefox-export-large.html";
    ASSERT_TRUE(readBookmarkFile(path, tree, root, kColors));
    LinkPlan plan = planLinkCheck(tree, {root, true, true}, secondsNow());
    // Guards against a corpus that was read only in part. With more than 100 addresses and 14
    // kinds, each kind is met at least seven times.
    ASSERT_GT(plan.toCheck.size(), 100u);

    LoopbackServer server;
    using S = LinkState;
    // One path of the server with the state and status its answer must lead to. Addresses take the
    // kinds in turn, so address 16 gets kind 16 % 14 = 2, "/moved301".
    struct Kind {
        const char* path;
        S state;
        const char* status;
    };
    const std::vector<Kind> kinds = {
        {"/ok", S::Ok, "200"},
        {"/nohead", S::Ok, "200"},
        {"/moved301", S::Moved, "301"},
        {"/moved308", S::Moved, "308"},
        {"/moved302", S::Elsewhere, "302"},
        {"/moved307", S::Elsewhere, "307"},
        {"/404", S::Gone, "404"},
        {"/410", S::Gone, "410"},
        {"/flaky", S::Ok, "200"},
        {"/401", S::Blocked, "401"},
        {"/403", S::Blocked, "403"},
        {"/429", S::Blocked, "429"},
        {"/500", S::Failing, "500"},
        {"/reset", S::Failing, "reset"},
    };
    QStringList addresses;
    std::vector<QString> fragments;
    for (std::size_t i = 0; i < plan.toCheck.size(); ++i) {
        // The real address's fragment goes along, to be kept by a move.
        const std::string& real = plan.toCheck[i].address;
        // The fragment is taken with its "#", or left empty if there is none, so it can be
        // appended as it is.
        std::size_t hash = real.find('#');
        QString fragment =
            hash == std::string::npos ? QString() : QString::fromStdString(real.substr(hash));
        fragments.push_back(fragment);
        // The number makes each address different. Equal addresses would be fetched only once, and
        // "/flaky" counts its failures per target, so each of its bookmarks sees its own two 500s
        // before the 200. The fragment goes last, after the query, and is not sent to the server.
        addresses
            << server.url(
                   QStringLiteral("%1?n=%2&to=/ok").arg(kinds[i % kinds.size()].path).arg(i)) +
                   fragment;
    }
    LinkCheckSettings settings;
    settings.timeoutMs = 5000;
    // A short rest keeps the many addresses on one server within the limit of a minute given
    // below.
    settings.recheck.restMs = 5;
    LinkChecker checker(settings);
    CheckRun run = runCheck(checker, addresses, 60000);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.results.size(), plan.toCheck.size());

    const std::int64_t now = secondsNow();
    for (std::size_t i = 0; i < plan.toCheck.size(); ++i) {
        const Kind& kind = kinds[i % kinds.size()];
        // Job numbers are positions in the list passed in, so `i` finds the plan's item, its kind,
        // its fragment and its result alike.
        const LinkResult& result = run.results[static_cast<int>(i)];
        SCOPED_TRACE(addresses[static_cast<int>(i)].toStdString());
        EXPECT_EQ(result.state, kind.state);
        EXPECT_EQ(result.status, kind.status);
        if (kind.state == S::Moved) {
            EXPECT_EQ(result.movedTo, (server.url("/ok") + fragments[i]).toStdString());
        }
        // Stored on the bookmark and read back as the window and the tool read it.
        Entry& item = *plan.toCheck[i].item;
        // Stores with one `now` for the whole list. A failure first recorded at this moment has
        // not lasted any time yet, so not even the 404s, 410s and resets may count as dead.
        storeLinkResult(item, result, now);
        LinkRecord record = readLinkRecord(item.attributes().view());
        EXPECT_EQ(record.result(), result);
        EXPECT_FALSE(isDead(record));
    }
}

} // namespace
