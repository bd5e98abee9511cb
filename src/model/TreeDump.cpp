/*
 * Writes a folder tree as indented text by walking it depth first. DumpFolder appends a folder's
 * line, then takes what the folder holds in the order VisitInFileOrder hands it over, calling
 * itself for a subfolder and AppendEntry for an entry. The pieces go into one string that DumpTree
 * owns and returns. Whether decoded texts are shown as well is not a parameter but a per-thread
 * flag, which DumpTree sets before the walk and AppendQuoted reads.
 */
#include "model/TreeDump.h"

#include "model/Entities.h"
#include "model/FolderNode.h"
#include "model/TagAttributes.h"

#include <cstdio>

namespace {

// Whether the dump being made shows texts also as the window shows them.
thread_local bool t_showDecoded = false;

// The loop variable is unsigned so that the bytes of UTF-8 characters, 0x80 and up, fail the test
// for less than 0x20 and pass unchanged; as signed chars they would be negative and come out as
// escapes.
void AppendEscaped(std::string& out, std::string_view text) {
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

void AppendQuoted(std::string& out, std::string_view text) {
    AppendEscaped(out, text);
    if (t_showDecoded && text.find('&') != std::string_view::npos) {
        // An "&" need not start a reference, so the decoded text is added only when it differs.
        if (std::string shown = DecodeEntities(text); shown != text) {
            out += " (shown ";
            AppendEscaped(out, shown);
            out += ')';
        }
    }
}

// The attributes kept from the file, one name=value pair each.
void AppendAttributes(std::string& out, const CBookmarkItem& item) {
    TagAttributeScanner scanner(item.m_strAttributes, 0);
    TagAttribute attribute;
    while (scanner.Next(attribute)) {
        out += " @";
        out += attribute.name;
        // Tells an empty value, written as name="", from a name that stands alone.
        if (attribute.hasValue) {
            out += '=';
            AppendQuoted(out, attribute.value);
        }
    }
}

void AppendEntry(std::string& out, const CBookmarkItem& item) {
    if (item.m_bSeparator) {
        out += "= separator";
    } else {
        out += "- ";
        AppendQuoted(out, item.m_szTitle);
        out += " <";
        AppendQuoted(out, item.m_strURL);
        out += ">";
    }
    out += " text=" + std::to_string(item.m_crText) + " back=" + std::to_string(item.m_crBack);
    AppendAttributes(out, item);
    if (!item.m_strComment.empty()) {
        out += " // ";
        AppendQuoted(out, item.m_strComment);
    }
}

void DumpFolder(std::string& out, const FolderTree& tree, CTreeItem* folder, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    const CFolderNode* node = tree.GetItemData(folder);
    out += indent + "+ ";
    AppendQuoted(out, tree.GetItemText(folder));
    if (node != nullptr) {
        AppendAttributes(out, *node->m_pFolderItem);
    }
    if (node != nullptr && !node->m_pFolderItem->m_strComment.empty()) {
        out += " // ";
        AppendQuoted(out, node->m_pFolderItem->m_strComment);
    }
    out += '\n';
    // A tree item without node data still gets its line and its child folders, in sibling order,
    // but no entries.
    if (node == nullptr) {
        for (CTreeItem* child = tree.GetChildItem(folder); child != nullptr;
             child = tree.GetNextSiblingItem(child)) {
            DumpFolder(out, tree, child, depth + 1);
        }
        return;
    }
    VisitInFileOrder(
        tree, folder, [&](CTreeItem* child) { DumpFolder(out, tree, child, depth + 1); },
        [&](const CBookmarkItem* item) {
            // Two more spaces put an entry level with a subfolder: under a folder at depth 1 both
            // start after four.
            out += indent + "  ";
            AppendEntry(out, *item);
            out += '\n';
        });
}

} // namespace

std::string DumpTree(const FolderTree& tree, CTreeItem* root, bool showDecoded) {
    std::string out;
    t_showDecoded = showDecoded;
    DumpFolder(out, tree, root, 0);
    t_showDecoded = false;
    return out;
}
