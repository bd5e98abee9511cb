#include "stores/BrowserRoots.h"

#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"
#include "stores/FirefoxPlaces.h"

#include <charconv>

namespace pinbox::stores {

namespace {

constexpr std::string_view kChromiumSyncedGuid = "4cf2e351-0e85-532b-bb37-df045d8f8d0f";
constexpr std::string_view kChromiumBarGuid = "0bc5d13f-2cba-5d74-951f-3f233fe6c908";

bool isTrue(std::string_view value) {
    return equalsNoCase(value, "true");
}

} // namespace

std::string attributeOf(const Entry& entry, std::string_view name) {
    std::optional<std::string_view> value = findAttribute(entry.attributes(), name);
    return value ? decodeEntities(*value) : std::string();
}

long long secondsAttribute(const Entry& entry, std::string_view name) {
    std::string text = attributeOf(entry, name);
    long long value = 0;
    auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    return parsed.ec == std::errc() && value > 0 ? value : 0;
}

RootRole rootRoleOf(const FolderTree& tree, Folder* folder) {
    const Entry& record = *tree.contentsOf(folder)->m_record;
    std::string guid = attributeOf(record, "GUID");
    if (isTrue(attributeOf(record, "PERSONAL_TOOLBAR_FOLDER")) || guid == kFirefoxToolbarGuid ||
        guid == kChromiumBarGuid) {
        return RootRole::Toolbar;
    }
    if (isTrue(attributeOf(record, "UNFILED_BOOKMARKS_FOLDER")) || guid == kFirefoxUnfiledGuid) {
        return RootRole::Unfiled;
    }
    if (guid == kFirefoxMobileGuid || guid == kChromiumSyncedGuid) {
        return RootRole::Mobile;
    }
    if (findAttribute(record.attributes(), "ACCOUNT_BOOKMARKS")) {
        return RootRole::Account;
    }
    return RootRole::None;
}

std::vector<FolderChild> childrenInFileOrder(const FolderTree& tree, Folder* folder) {
    std::vector<FolderChild> children;
    visitInFileOrder(
        tree, folder,
        [&](Folder* child) {
            children.push_back({child, nullptr});
        },
        [&](const Entry* entry) {
            children.push_back({nullptr, entry});
        });
    return children;
}

} // namespace pinbox::stores
