#include "model/TreeDump.h"

#include "model/Entities.h"
#include "model/FolderNode.h"

#include <cstdio>

namespace {

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

struct Dumper {
    std::string out;
    bool showDecoded;

    // The text as stored, then, when asked and it differs, as shown.
    void AppendText(std::string_view text) {
        AppendQuoted(out, text);
        if (showDecoded) {
            std::string shown = DecodeEntities(text);
            if (shown != text) {
                out += " (shown ";
                AppendQuoted(out, shown);
                out += ")";
            }
        }
    }

    void AppendEntry(const CBookmarkItem& item) {
        if (item.m_bSeparator) {
            out += "= separator";
        } else {
            out += "- ";
            AppendText(item.m_szTitle);
            out += " <";
            AppendText(item.m_strURL);
            out += ">";
        }
        out += " text=" + std::to_string(item.m_crText) + " back=" + std::to_string(item.m_crBack);
        if (!item.m_strComment.empty()) {
            out += " // ";
            AppendText(item.m_strComment);
        }
    }

    void DumpFolder(const FolderTree& tree, CTreeItem* folder, int depth) {
        const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        const CFolderNode* node = tree.GetItemData(folder);
        out += indent + "+ ";
        AppendText(tree.GetItemText(folder));
        if (node != nullptr && !node->m_pFolderItem->m_strComment.empty()) {
            out += " // ";
            AppendText(node->m_pFolderItem->m_strComment);
        }
        out += '\n';
        for (CTreeItem* child = tree.GetChildItem(folder); child != nullptr;
             child = tree.GetNextSiblingItem(child)) {
            DumpFolder(tree, child, depth + 1);
        }
        if (node == nullptr) {
            return;
        }
        for (const CBookmarkItem* item : node->m_itemList) {
            out += indent + "  ";
            AppendEntry(*item);
            out += '\n';
        }
    }
};

} // namespace

std::string DumpTree(const FolderTree& tree, CTreeItem* root, bool showDecoded) {
    Dumper dumper{{}, showDecoded};
    dumper.DumpFolder(tree, root, 0);
    return std::move(dumper.out);
}
