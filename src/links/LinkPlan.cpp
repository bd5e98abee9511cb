/*
 * Walks a folder tree and sorts its bookmarks by whether a check would fetch them, and answers two
 * smaller questions about the same tree. All three walks use plain vectors rather than recursion.
 * A bookmark's address is decoded and trimmed before it is judged to be a web address, both when
 * planning and when looking for remembered checks, so the two agree on what counts. The tree is
 * only read here. The search for a remembered check runs on several threads that share a counter
 * and a flag.
 */
#include "links/LinkPlan.h"

#include "links/LinkAddress.h"
#include "links/LinkRecord.h"
#include "model/Entities.h"
#include "model/FolderContents.h"

#include "platform/Cores.h"
#include "platform/OnThreads.h"

#include <algorithm>
#include <atomic>

namespace {

// The address as it would be opened: references decoded, outer blanks gone.
std::string addressOf(const Entry& item) {
    // Decoding comes first, so that blanks which appear only once the references are decoded are
    // trimmed as well.
    std::string address = decodeEntities(item.url().view());
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto first = std::find_if_not(address.begin(), address.end(), blank);
    // base() of the reverse iterator points one past the last character kept: for "  a b " first
    // is 2 and last is 5, which leaves "a b". The blank inside stays.
    auto last = std::find_if_not(address.rbegin(), address.rend(), blank).base();
    // In a text of blanks only, first stands at the end and last at the beginning, so the test
    // fails and no reversed range is built.
    return first < last ? std::string(first, last) : std::string();
}

} // namespace

// Pops one folder at a time, files its entries into the three lists and pushes its subfolders.
// Without a folder the plan stays empty.
LinkPlan planLinkCheck(const FolderTree& tree, const LinkPlanScope& scope, std::int64_t now) {
    LinkPlan plan;
    if (scope.folder == nullptr) {
        return plan;
    }
    // A stack, not recursion: pasted folders may nest deeply.
    std::vector<Folder*> folders{scope.folder};
    while (!folders.empty()) {
        Folder* folder = folders.back();
        folders.pop_back();
        for (Entry* item : tree.contentsOf(folder)->m_itemList) {
            if (item->isSeparator()) {
                continue;
            }
            PlannedLink link{item, folder, addressOf(*item)};
            // The order of the tests matters: an address that is not http or https lands in notWeb
            // even when checkAll is set, and the record is read only when its age can decide.
            if (!isWebAddress(link.address)) {
                plan.notWeb.push_back(std::move(link));
            } else if (!scope.checkAll &&
                       checkedRecently(readLinkRecord(item->attributes().view()), now)) {
                plan.recent.push_back(std::move(link));
            } else {
                plan.toCheck.push_back(std::move(link));
            }
        }
        if (!scope.withSubfolders) {
            break;
        }
        // Marks where this folder's children start on the stack, so that the reversal below leaves
        // the folders already waiting untouched.
        std::size_t at = folders.size();
        for (Folder* child = tree.firstChild(folder); child != nullptr;
             child = tree.nextSibling(child)) {
            folders.push_back(child);
        }
        // The stack gives back the last one pushed first. Children A, B, C turned into C, B, A
        // make A come next, and A's own subfolders are done before B.
        std::reverse(folders.begin() + static_cast<std::ptrdiff_t>(at), folders.end());
    }
    return plan;
}

// Lists the folders first, in no particular order, then lets helpers look through them until one
// finds a match.
bool anyLinkChecked(const FolderTree& tree, Folder* folder) {
    std::vector<Folder*> folders;
    for (std::vector<Folder*> left{folder}; !left.empty();) {
        Folder* at = left.back();
        left.pop_back();
        // Covers a null `folder` from the caller: the list stays empty and the answer is false.
        if (at == nullptr) {
            continue;
        }
        folders.push_back(at);
        for (Folder* child = tree.firstChild(at); child != nullptr;
             child = tree.nextSibling(child)) {
            left.push_back(child);
        }
    }
    // Every attribute of every bookmark is read: a large file's are spread
    // over the cores, a folder at a time to whichever is free.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> found{false};
    auto look = [&] {
        // next++ on the atomic hands each index to one helper only. `found` is looked at between
        // folders, so the others stop after the folder they are in.
        for (std::size_t i = next++; i < folders.size() && !found; i = next++) {
            for (const Entry* item : tree.contentsOf(folders[i])->m_itemList) {
                // The record first: most bookmarks have none, and looking
                // for it costs no copy of the address.
                if (!item->isSeparator() && linkCheckedAt(item->attributes().view()) != 0 &&
                    isWebAddress(addressOf(*item))) {
                    found = true;
                    break;
                }
            }
        }
    };
    constexpr std::size_t kFoldersPerHelper = 64;
    // One helper for every 64 folders, up to the cores and to 16: 200 folders give at most 3.
    // Below 64 the division gives 0, which the call raises to 1.
    const std::size_t helpers =
        std::min({pinbox::usableCores(), folders.size() / kFoldersPerHelper, std::size_t{16}});
    pinbox::runOnThreads(std::max<std::size_t>(helpers, 1), [&](std::size_t) { look(); });
    return found;
}

// Climbs from the folder to the top, then joins the names in reverse. A null folder gives an empty
// path.
std::string folderPath(const FolderTree& tree, Folder* folder) {
    std::vector<Folder*> chain;
    for (Folder* item = folder; item != nullptr; item = tree.parentOf(item)) {
        chain.push_back(item);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path.push_back('/');
        }
        path.append(decodeEntities(tree.nameOf(*it)));
    }
    return path;
}
