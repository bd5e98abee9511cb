/*
 * Builds the whole export as a JSON value in memory and then writes it out as text. jsonText
 * starts at the root, writeFolder calls itself for each subfolder, and writeEntry makes the
 * objects for bookmarks and separators. The ordered JSON type keeps members in the order they are
 * assigned here, so moving an assignment changes the output.
 */
#include "formats/JsonExport.h"

#include "formats/ExportFields.h"
#include "model/FolderContents.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

Json attributes(std::string_view text) {
    // Starting from an object makes an empty list come out as {} and not null. A name that occurs
    // twice keeps its last value.
    Json attributes = Json::object();
    for (auto& [name, value] : attributeList(text)) {
        attributes[name] = std::move(value);
    }
    return attributes;
}

void addDate(Json& object, const char* key, std::string_view attributes, std::string_view name) {
    // Without a readable date the key is left out altogether, not written as null.
    if (std::optional<std::int64_t> seconds = dateAttribute(attributes, name)) {
        object[key] = isoDate(*seconds);
    }
}

Json writeEntry(const Entry& entry) {
    Json object;
    if (entry.isSeparator()) {
        object["type"] = "separator";
    } else {
        object["type"] = "bookmark";
        object["title"] = shownField(entry.title());
        object["address"] = shownField(entry.url());
        object["comment"] = shownField(entry.comment());
        object["tags"] = tagsOf(entry);
        addDate(object, "dateAdded", entry.attributes(), "ADD_DATE");
        addDate(object, "dateModified", entry.attributes(), "LAST_MODIFIED");
        addDate(object, "dateVisited", entry.attributes(), "LAST_VISIT");
        object["textColour"] = colourName(entry.textColor());
        object["backgroundColour"] = colourName(entry.backColor());
    }
    object["attributes"] = attributes(entry.attributes());
    return object;
}

Json writeFolder(const FolderTree& tree, Folder* folder) {
    const Entry& record = *tree.contentsOf(folder)->m_record;
    Json object;
    object["type"] = "folder";
    object["title"] = shownField(tree.nameOf(folder));
    object["comment"] = shownField(record.comment());
    addDate(object, "dateAdded", record.attributes(), "ADD_DATE");
    addDate(object, "dateModified", record.attributes(), "LAST_MODIFIED");
    object["attributes"] = attributes(record.attributes());
    // An explicit array, so that a folder without content has [] for its children.
    Json children = Json::array();
    visitInFileOrder(
        tree, folder, [&](Folder* child) { children.push_back(writeFolder(tree, child)); },
        [&](const Entry* entry) { children.push_back(writeEntry(*entry)); });
    object["children"] = std::move(children);
    return object;
}

} // namespace

std::string jsonText(const FolderTree& tree, Folder* root) {
    Json document;
    document["format"] = "pinbox-bookmarks";
    // The JSON reader refuses a number above its own kVersion, so the two must be raised together.
    document["version"] = 1;
    document["root"] = writeFolder(tree, root);
    // Bytes that are not UTF-8 cannot stand in JSON; they become U+FFFD.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
