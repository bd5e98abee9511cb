/*
 * Walks a folder tree depth first and writes it as readable lines into one growing string. The
 * overload that returns a string runs the streaming one with a sink that joins the pieces. A
 * folder's line comes first, then its contents, with the same function called again for subfolders
 * on the same buffer, which goes to the sink when it has grown large and once more at the end.
 * Whether decoded texts are shown travels beside the calls in a per-thread flag, set before the
 * walk and cleared after it.
 */
#include "model/TreeDump.h"

#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"

#include <cstdio>

namespace {

// Whether the dump being made shows texts also as the window shows them.
thread_local bool t_showDecoded = false;

void appendEscaped(std::string& out, std::string_view text) {
    out += '"';
    // Read as unsigned, so that the bytes of UTF-8 characters from 0x80 up are not taken for
    // negative values below 0x20; they go out unchanged.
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

void appendQuoted(std::string& out, std::string_view text) {
    appendEscaped(out, text);
    // Without an ampersand there can be no reference, which spares most work; a text that decodes
    // to itself gets no second form either.
    if (t_showDecoded && text.find('&') != std::string_view::npos) {
        if (std::string shown = decodeEntities(text); shown != text) {
            out += " (shown ";
            appendEscaped(out, shown);
            out += ')';
        }
    }
}

// The attributes kept from the file, one name=value pair each.
void appendAttributes(std::string& out, const Entry& item) {
    TagAttributeScanner scanner(item.attributes(), 0);
    TagAttribute attribute;
    while (scanner.next(attribute)) {
        out += " @";
        out += attribute.name;
        if (attribute.hasValue) {
            out += '=';
            appendQuoted(out, attribute.value);
        }
    }
}

void appendEntry(std::string& out, const Entry& item) {
    if (item.isSeparator()) {
        out += "= separator";
    } else {
        out += "- ";
        appendQuoted(out, item.title());
        out += " <";
        appendQuoted(out, item.url());
        out += ">";
    }
    out +=
        " text=" + std::to_string(item.textColor()) + " back=" + std::to_string(item.backColor());
    appendAttributes(out, item);
    if (!item.comment().empty()) {
        out += " // ";
        appendQuoted(out, item.comment());
    }
}

// Hands what is dumped on in pieces once a piece is this large.
constexpr std::size_t kPieceBytes = 64 * 1024;

void dumpFolder(std::string& out, const DumpSink& sink, const FolderTree& tree, Folder* folder,
                int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    const FolderContents* node = tree.contentsOf(folder);
    out += indent + "+ ";
    appendQuoted(out, tree.nameOf(folder));
    if (node != nullptr) {
        appendAttributes(out, *node->m_record);
    }
    if (node != nullptr && !node->m_record->comment().empty()) {
        out += " // ";
        appendQuoted(out, node->m_record->comment());
    }
    out += '\n';
    // A folder without contents has no file order to follow, so its children come from the tree's
    // own links.
    if (node == nullptr) {
        for (Folder* child = tree.firstChild(folder); child != nullptr;
             child = tree.nextSibling(child)) {
            dumpFolder(out, sink, tree, child, depth + 1);
        }
        return;
    }
    visitInFileOrder(
        tree, folder, [&](Folder* child) { dumpFolder(out, sink, tree, child, depth + 1); },
        [&](const Entry* item) {
            out += indent + "  ";
            appendEntry(out, *item);
            out += '\n';
            // Looked at only after a line's end, so a piece does not stop inside a line. Folder
            // lines just gather until the next entry or the final hand-over.
            if (out.size() >= kPieceBytes) {
                sink(out);
                out.clear();
            }
        });
}

} // namespace

std::string dumpTree(const FolderTree& tree, Folder* root, bool showDecoded) {
    std::string whole;
    dumpTree(tree, root, showDecoded, [&](std::string_view piece) { whole += piece; });
    return whole;
}

void dumpTree(const FolderTree& tree, Folder* root, bool showDecoded, const DumpSink& sink) {
    std::string out;
    t_showDecoded = showDecoded;
    dumpFolder(out, sink, tree, root, 0);
    t_showDecoded = false;
    // What is left since the last piece; the buffer was cleared after each hand-over, so nothing
    // goes out twice.
    if (!out.empty()) {
        sink(out);
    }
}
