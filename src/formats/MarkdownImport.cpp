#include "formats/MarkdownImport.h"

#include "formats/ImportItems.h"
#include "platform/Charset.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

bool isPunctuation(char c) {
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
           (c >= '{' && c <= '~');
}

std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A title is not looked for further than this past a destination: a line of
// open quotes must not make each link's end a search of the whole line.
constexpr std::size_t kLongestTitle = 4096;
// Parentheses nested in a bare destination, as CommonMark bounds them.
constexpr int kDeepestParentheses = 32;

struct Link {
    std::size_t begin = 0; // the "[" (or "!" of an image, "<" of an autolink)
    std::size_t end = 0;   // past the ")" (or ">")
    std::string_view text; // between the brackets, still escaped
    std::string address;   // unescaped
    bool image = false;
    bool autolink = false;
};

// Parses the "(destination "title")" after a link's text at `at`; the end
// past its ")" into `end`.
bool destinationAt(std::string_view line, std::size_t at, std::string& address, std::size_t& end) {
    if (at >= line.size() || line[at] != '(') {
        return false;
    }
    std::size_t i = line.find_first_not_of(" \t", at + 1);
    if (i == std::string_view::npos) {
        return false;
    }
    address.clear();
    if (line[i] == '<') {
        for (++i;; ++i) {
            if (i >= line.size() || line[i] == '<') {
                return false;
            }
            if (line[i] == '>') {
                ++i;
                break;
            }
            if (line[i] == '\\' && i + 1 < line.size() && isPunctuation(line[i + 1])) {
                ++i;
            }
            address += line[i];
        }
    } else {
        int depth = 0;
        for (; i < line.size(); ++i) {
            char c = line[i];
            if (c == ' ' || c == '\t' || (c == ')' && depth == 0)) {
                break;
            }
            if (c == '(' && ++depth > kDeepestParentheses) {
                return false;
            }
            if (c == ')') {
                --depth;
            }
            if (c == '\\' && i + 1 < line.size() && isPunctuation(line[i + 1])) {
                c = line[++i];
            }
            address += c;
        }
        if (depth != 0) {
            return false;
        }
    }
    i = line.find_first_not_of(" \t", i);
    if (i != std::string_view::npos && (line[i] == '"' || line[i] == '\'' || line[i] == '(')) {
        char close = line[i] == '(' ? ')' : line[i];
        std::size_t j = i + 1;
        for (; j < line.size() && j - i <= kLongestTitle && line[j] != close; ++j) {
            if (line[j] == '\\') {
                ++j;
            }
        }
        if (j >= line.size() || line[j] != close) {
            return false;
        }
        i = line.find_first_not_of(" \t", j + 1);
    }
    if (i == std::string_view::npos || line[i] != ')') {
        return false;
    }
    end = i + 1;
    return true;
}

// An autolink `<scheme:...>` at `at`.
bool autolinkAt(std::string_view line, std::size_t at, Link& link) {
    std::size_t i = at + 1;
    std::size_t scheme = 0;
    while (i < line.size() &&
           ((line[i] >= 'a' && line[i] <= 'z') || (line[i] >= 'A' && line[i] <= 'Z') ||
            (scheme > 0 && ((line[i] >= '0' && line[i] <= '9') || line[i] == '+' ||
                            line[i] == '.' || line[i] == '-')))) {
        ++i;
        ++scheme;
    }
    if (scheme < 2 || scheme > 32 || i >= line.size() || line[i] != ':') {
        return false;
    }
    std::size_t close = line.find_first_of("<> \t", i);
    if (close == std::string_view::npos || line[close] != '>') {
        return false;
    }
    link.begin = at;
    link.end = close + 1;
    // The text is a view of the line: the link is moved, and its address with it.
    link.text = line.substr(at + 1, close - at - 1);
    link.address = std::string(link.text);
    link.autolink = true;
    return true;
}

// The links of one line, outermost first, left to right: the brackets are
// paired once, so that a line of brackets costs no more than its length.
std::vector<Link> linksOf(std::string_view line) {
    std::vector<std::size_t> match(line.size(), std::string_view::npos);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && isPunctuation(line[i + 1])) {
            ++i;
        } else if (line[i] == '[') {
            open.push_back(i);
        } else if (line[i] == ']' && !open.empty()) {
            match[open.back()] = i;
            open.pop_back();
        }
    }
    std::vector<Link> links;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && isPunctuation(line[i + 1])) {
            ++i;
            continue;
        }
        Link link;
        if (line[i] == '<' && autolinkAt(line, i, link)) {
            links.push_back(std::move(link));
            i = links.back().end - 1;
            continue;
        }
        if (line[i] != '[' || match[i] == std::string_view::npos) {
            continue;
        }
        std::size_t end = 0;
        if (destinationAt(line, match[i] + 1, link.address, end)) {
            link.image = i > 0 && line[i - 1] == '!' && (i < 2 || line[i - 2] != '\\');
            link.begin = link.image ? i - 1 : i;
            link.end = end;
            link.text = line.substr(i + 1, match[i] - i - 1);
            links.push_back(std::move(link));
            i = end - 1;
        }
    }
    return links;
}

// Inline text as shown: escapes undone, a link or image as its text.
std::string plainText(std::string_view text, int depth = 0) {
    std::vector<Link> links = depth < 4 ? linksOf(text) : std::vector<Link>();
    std::string out;
    std::size_t at = 0;
    auto literal = [&](std::string_view part) {
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (part[i] == '\\' && i + 1 < part.size() && isPunctuation(part[i + 1])) {
                ++i;
            }
            out += part[i];
        }
    };
    for (const Link& link : links) {
        literal(text.substr(at, link.begin - at));
        out += link.autolink ? std::string(link.text) : plainText(link.text, depth + 1);
        at = link.end;
    }
    literal(text.substr(at));
    return out;
}

// The width of the blanks a line starts with, tabs to the next multiple of
// four; `at` past them.
std::size_t indentOf(std::string_view line, std::size_t& at) {
    std::size_t column = 0;
    for (at = 0; at < line.size() && (line[at] == ' ' || line[at] == '\t'); ++at) {
        column = line[at] == '\t' ? (column / 4 + 1) * 4 : column + 1;
    }
    return column;
}

// The content of a list item after its marker ("-", "*", "+", "1." or
// "1)"), or nothing when the line starts no item.
std::optional<std::string_view> listItem(std::string_view rest) {
    std::size_t marker = 0;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '*' || rest[0] == '+')) {
        marker = 1;
    } else {
        while (marker < rest.size() && marker < 9 && rest[marker] >= '0' && rest[marker] <= '9') {
            ++marker;
        }
        if (marker == 0 || marker >= rest.size() || (rest[marker] != '.' && rest[marker] != ')')) {
            return std::nullopt;
        }
        ++marker;
    }
    if (marker < rest.size() && rest[marker] != ' ' && rest[marker] != '\t') {
        return std::nullopt;
    }
    // A line of "-" or "*" alone is a rule, not an item.
    if (marker == 1 && rest.size() > 1 &&
        rest.find_first_not_of(std::string(1, rest[0]) + " \t") == std::string_view::npos) {
        return std::nullopt;
    }
    return trimmed(rest.substr(marker));
}

// The level and text of an ATX heading ("## Name ##"), or level 0.
int headingOf(std::string_view rest, std::string_view& text) {
    int level = 0;
    while (level < static_cast<int>(rest.size()) && rest[level] == '#') {
        ++level;
    }
    if (level == 0 || level > 6 ||
        (level < static_cast<int>(rest.size()) && rest[level] != ' ' && rest[level] != '\t')) {
        return 0;
    }
    text = trimmed(rest.substr(level));
    std::size_t closing = text.find_last_not_of('#');
    if (closing == std::string_view::npos) {
        text = {};
    } else if (closing + 1 < text.size() && (text[closing] == ' ' || text[closing] == '\t')) {
        text = trimmed(text.substr(0, closing + 1));
    }
    return level;
}

// The comment after a link: the rest of the item, without a leading "-",
// ":" or dash that sets it apart.
std::string commentAfter(std::string_view rest) {
    rest = trimmed(rest);
    for (std::string_view lead : {"-", ":", "\xE2\x80\x93", "\xE2\x80\x94"}) {
        if (rest.starts_with(lead)) {
            rest = trimmed(rest.substr(lead.size()));
            break;
        }
    }
    return plainText(rest);
}

class MarkdownReader {
public:
    explicit MarkdownReader(ImportedTree& out) : m_out(out) {}

    void line(std::string_view line) {
        std::size_t at = 0;
        std::size_t indent = indentOf(line, at);
        std::string_view rest = line.substr(at);
        if (m_fence != 0) {
            std::size_t run = std::min(rest.find_first_not_of(m_fence), rest.size());
            if (indent <= 3 && run >= m_fenceLength && trimmed(rest.substr(run)).empty()) {
                m_fence = 0;
            }
            return;
        }
        if (rest.empty()) {
            return;
        }
        if (indent <= 3 && (rest.starts_with("```") || rest.starts_with("~~~"))) {
            m_fence = rest[0];
            m_fenceLength = std::min(rest.find_first_not_of(m_fence), rest.size());
            return;
        }
        std::string_view text;
        if (int level = indent <= 3 ? headingOf(rest, text) : 0; level > 0) {
            while (!m_headings.empty() && m_headings.back().first >= level) {
                m_headings.pop_back();
            }
            m_lists.clear();
            std::size_t folder = addFolder(headingFolder(), plainText(text));
            m_headings.emplace_back(level, folder);
            return;
        }
        if (std::optional<std::string_view> item = listItem(rest)) {
            while (!m_lists.empty() && m_lists.back().first >= indent) {
                m_lists.pop_back();
            }
            std::size_t parent = m_lists.empty() ? headingFolder() : m_lists.back().second;
            if (!addLinks(parent, *item) && !item->empty()) {
                // The export writes a folder without a name as "\-".
                std::string name = *item == "\\-" ? std::string() : plainText(*item);
                m_lists.emplace_back(indent, addFolder(parent, std::move(name)));
            }
            return;
        }
        // Text that continues an item belongs to it; unindented text ends the lists.
        m_sawText = true;
        if (indent == 0) {
            m_lists.clear();
        }
        addLinks(m_lists.empty() ? headingFolder() : m_lists.back().second, rest);
    }

    bool sawLink() const { return m_sawLink; }
    // Whether a line was neither blank, a heading, a list item nor code.
    bool sawText() const { return m_sawText; }

private:
    std::size_t headingFolder() const {
        return m_headings.empty() ? ImportItem::kRoot : m_headings.back().second;
    }

    std::size_t addFolder(std::size_t parent, std::string name) {
        ImportItem folder;
        folder.kind = ImportItem::Kind::Folder;
        folder.parent = parent;
        folder.title = std::move(name);
        m_out.items.push_back(std::move(folder));
        return m_out.items.size() - 1;
    }

    // Each link of `text` (images aside) a bookmark in `parent`; the text
    // after the last its comment. False when it holds none.
    bool addLinks(std::size_t parent, std::string_view text) {
        std::vector<Link> links = linksOf(text);
        const Link* last = nullptr;
        for (const Link& link : links) {
            if (link.image) {
                continue;
            }
            ImportItem bookmark;
            bookmark.parent = parent;
            bookmark.address = link.address;
            bookmark.title = link.autolink ? link.address : plainText(link.text, 1);
            m_out.items.push_back(std::move(bookmark));
            last = &link;
        }
        if (last == nullptr) {
            return false;
        }
        m_out.items.back().comment = commentAfter(text.substr(last->end));
        m_sawLink = true;
        return true;
    }

    ImportedTree& m_out;
    // The headings and the list items that are folders, open at this line:
    // (level or indent, item).
    std::vector<std::pair<int, std::size_t>> m_headings;
    std::vector<std::pair<std::size_t, std::size_t>> m_lists;
    char m_fence = 0;
    std::size_t m_fenceLength = 0;
    bool m_sawLink = false;
    bool m_sawText = false;
};

} // namespace

bool looksLikeMarkdown(std::string_view start) {
    start = withoutBom(start);
    while (!start.empty()) {
        std::size_t end = start.find_first_of("\r\n");
        std::string_view line = start.substr(0, end);
        std::size_t at = 0;
        indentOf(line, at);
        std::string_view rest = line.substr(at);
        std::string_view heading;
        if (listItem(rest) || headingOf(rest, heading) > 0 ||
            line.find("](") != std::string_view::npos) {
            return true;
        }
        start = end == std::string_view::npos ? std::string_view() : start.substr(end + 1);
    }
    return false;
}

pinbox::IoResult readMarkdownText(std::string_view text, FolderTree& tree, Folder* root,
                                  const ThemeColors& colors) {
    if (!pinbox::isValidUtf8(text)) {
        return importRefusal("Markdown", "it is not UTF-8 text");
    }
    text = withoutBom(text);
    ImportedTree imported;
    MarkdownReader reader(imported);
    while (!text.empty()) {
        std::size_t end = text.find_first_of("\r\n");
        reader.line(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        text.remove_prefix(end);
    }
    // Text without a single link, even in lists, is no list of bookmarks.
    if (!reader.sawLink() && (reader.sawText() || !imported.items.empty())) {
        return importRefusal("Markdown", "it holds no link");
    }
    buildImportedTree(imported, tree, root, colors);
    return pinbox::IoResult::success();
}
