#include "links/LinkPlan.h"

#include "links/LinkAddress.h"
#include "links/LinkRecord.h"
#include "model/Entities.h"
#include "model/FolderContents.h"

#include <algorithm>

namespace {

// The address as it would be opened: references decoded, outer blanks gone.
std::string addressOf(const Entry& item) {
    std::string address = decodeEntities(item.url().View());
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto first = std::find_if_not(address.begin(), address.end(), blank);
    auto last = std::find_if_not(address.rbegin(), address.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

} // namespace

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
        for (Entry* item : tree.itemData(folder)->m_itemList) {
            if (item->isSeparator()) {
                continue;
            }
            PlannedLink link{item, folder, addressOf(*item)};
            if (!isWebAddress(link.address)) {
                plan.notWeb.push_back(std::move(link));
            } else if (!scope.checkAll &&
                       checkedRecently(readLinkRecord(item->attributes().View()), now)) {
                plan.recent.push_back(std::move(link));
            } else {
                plan.toCheck.push_back(std::move(link));
            }
        }
        if (!scope.withSubfolders) {
            break;
        }
        std::size_t at = folders.size();
        for (Folder* child = tree.childItem(folder); child != nullptr;
             child = tree.nextSiblingItem(child)) {
            folders.push_back(child);
        }
        std::reverse(folders.begin() + static_cast<std::ptrdiff_t>(at), folders.end());
    }
    return plan;
}

std::string folderPath(const FolderTree& tree, Folder* folder) {
    std::vector<Folder*> chain;
    for (Folder* item = folder; item != nullptr; item = tree.parentItem(item)) {
        chain.push_back(item);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path.push_back('/');
        }
        path.append(decodeEntities(tree.getItemText(*it)));
    }
    return path;
}
