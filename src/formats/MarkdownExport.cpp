#include "formats/MarkdownExport.h"

#include "formats/ExportFields.h"
#include "model/FolderContents.h"

namespace {

// A link destination in angle brackets: a line break cannot stand in one,
// and an angle bracket or backslash would end or escape it.
std::string destination(std::string_view address) {
    std::string out = "<";
    for (char c : address) {
        if (c == '\n') {
            out += "%0A";
        } else if (c == '\r') {
            out += "%0D";
        } else {
            if (c == '<' || c == '>' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
    }
    return out + ">";
}

void appendItems(std::string& out, const FolderTree& tree, Folder* folder,
                 const std::string& indent) {
    visitInFileOrder(
        tree, folder,
        [&](Folder* child) {
            std::string name = markdownEscaped(shownField(tree.nameOf(child)));
            out += indent + "- " + (name.empty() ? "\\-" : name) + "\n";
            appendItems(out, tree, child, indent + "  ");
        },
        [&](const Entry* entry) {
            if (entry->isSeparator()) {
                return;
            }
            std::string address = shownField(entry->url());
            std::string title = shownField(entry->title());
            out += indent + "- [" + markdownEscaped(title.empty() ? address : title) + "](" +
                   destination(address) + ")";
            if (!entry->comment().empty()) {
                out += " - " + markdownEscaped(shownField(entry->comment()));
            }
            out += "\n";
        });
}

} // namespace

std::string markdownEscaped(std::string_view text) {
    // Leading and trailing blanks would be dropped or read as a line break.
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
        // Every ASCII punctuation character may be escaped; these are the
        // ones that start or end markup anywhere in a line, or a block at
        // its start (a heading, a list, a quote).
        static constexpr std::string_view kMarkup = "\\`*_{}[]()<>#+-.!|~&";
        if (kMarkup.find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string markdownText(const FolderTree& tree, Folder* root) {
    std::string out;
    appendItems(out, tree, root, "");
    return out;
}
