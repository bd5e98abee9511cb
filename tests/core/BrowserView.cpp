/*
 * Reduces bookmark HTML to a flat list of texts for folders, bookmarks, separators, descriptions
 * and folder ends, in document order, so that files can be compared by content and not by bytes.
 * browserView steps from one < to the next; readTag takes the tag apart, and textUpTo collects the
 * text of a heading or link. Broken input is accepted: a text, quote or tag that is never closed
 * runs to the end of the input.
 */
#include "BrowserView.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace pinbox::test {

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast keeps bytes above 127, as in UTF-8 text, from reaching toupper as negative
        // numbers, for which its behaviour is undefined.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

bool space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

std::string trim(std::string_view text) {
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a CR that has an LF after it, so a description reads the same with either line
        // end; a lone CR stays.
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            out += text[i];
        }
    }
    return out;
}

struct Tag {
    std::string name; // upper case, "/" first for a closing tag
    // Sorted by name, so the order of attributes in the file does not show in the view.
    std::map<std::string, std::string> attributes;
    std::size_t end = 0; // after the ">"
};

// The tag at `at` (a "<"); its name is empty when none follows.
Tag readTag(std::string_view s, std::size_t at) {
    Tag tag;
    std::size_t i = at + 1;
    std::size_t nameStart = i;
    // The slash is stepped over but stays in the name, as nameStart lies before it.
    if (i < s.size() && s[i] == '/') {
        ++i;
    }
    while (i < s.size() && std::isalnum(static_cast<unsigned char>(s[i]))) {
        ++i;
    }
    tag.name = upper(s.substr(nameStart, i - nameStart));
    while (i < s.size() && s[i] != '>') {
        if (space(s[i]) || s[i] == '/') {
            ++i;
            continue;
        }
        // This character is no space, slash or >, so each round moves on: it is taken into the
        // name or, if it is =, skipped below.
        std::size_t n = i;
        while (i < s.size() && !space(s[i]) && s[i] != '=' && s[i] != '>') {
            ++i;
        }
        std::string name = upper(s.substr(n, i - n));
        std::string value;
        while (i < s.size() && space(s[i])) {
            ++i;
        }
        if (i < s.size() && s[i] == '=') {
            ++i;
            while (i < s.size() && space(s[i])) {
                ++i;
            }
            if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                // A > inside quotes belongs to the value. Without a closing quote the value takes
                // the rest of the text.
                std::size_t close = s.find(s[i], i + 1);
                close = close == std::string_view::npos ? s.size() : close;
                value = s.substr(i + 1, close - i - 1);
                i = std::min(s.size(), close + 1);
            } else {
                std::size_t v = i;
                while (i < s.size() && !space(s[i]) && s[i] != '>') {
                    ++i;
                }
                value = s.substr(v, i - v);
            }
        }
        // emplace keeps the first value of an attribute given twice.
        tag.attributes.emplace(name, value);
    }
    // Without a > the loop stops at the size, and one more would lie outside the text.
    tag.end = std::min(s.size(), i + 1);
    return tag;
}

std::string attributes(const std::map<std::string, std::string>& attributes) {
    std::string out = "{";
    for (const auto& [name, value] : attributes) {
        // With FOLDED left out, an open and a folded copy of a folder look alike.
        if (name != "FOLDED") {
            out += (out.size() > 1 ? ", " : "") + name + "=" + value;
        }
    }
    return out + "}";
}

// The text from `from` up to the closing tag `closing` (upper case).
std::string textUpTo(std::string_view s, std::size_t from, const std::string& closing,
                     std::size_t& end) {
    std::size_t at = from;
    while ((at = s.find('<', at)) != std::string_view::npos) {
        // The whole name must match, so /ABBR does not end a link, and other tags inside stay in
        // the text.
        if (readTag(s, at).name == closing) {
            end = readTag(s, at).end;
            return std::string(s.substr(from, at - from));
        }
        ++at;
    }
    end = s.size();
    return std::string(s.substr(from));
}

} // namespace

std::vector<std::string> browserView(std::string_view s) {
    std::vector<std::string> view;
    // For each open list, whether it is a folder's; a list that no folder
    // opened (the top one, or one of a broken file) ends nothing.
    std::vector<bool> lists;
    // Set by a folder heading and used up by the next list. A description in between leaves it
    // set, as that branch skips the reset at the end of the loop; a bookmark or separator clears
    // it, so a later list is not taken for the folder's.
    bool folderOpen = false;
    std::size_t at = 0;
    while ((at = s.find('<', at)) != std::string_view::npos) {
        Tag tag = readTag(s, at);
        at = tag.end;
        if (tag.name == "H3") {
            // The start is passed by value and the end by reference, so at can serve as both.
            std::string name = textUpTo(s, at, "/H3", at);
            view.push_back("folder " + name + " " + attributes(tag.attributes));
            folderOpen = true;
            continue;
        } else if (tag.name == "A") {
            std::string title = textUpTo(s, at, "/A", at);
            view.push_back("bookmark " + title + " " + attributes(tag.attributes));
        } else if (tag.name == "HR") {
            view.push_back("separator");
        } else if (tag.name == "DL") {
            lists.push_back(folderOpen);
        } else if (tag.name == "/DL" && !lists.empty()) {
            if (lists.back()) {
                view.push_back("end");
            }
            lists.pop_back();
        } else if (tag.name == "DD") {
            std::size_t end = at;
            while ((end = s.find('<', end)) != std::string_view::npos) {
                std::string next = readTag(s, end).name;
                if (next == "DT" || next == "DD" || next == "DL" || next == "/DL" || next == "HR") {
                    break;
                }
                ++end;
            }
            // npos is the largest value, so a description with no tag after it ends at the size.
            end = std::min(end, s.size());
            // An empty description is no description.
            if (std::string text = trim(s.substr(at, end - at)); !text.empty()) {
                view.push_back("description " + text);
            }
            // Goes back to the tag that ended the text, which the next round then reads.
            at = end;
            continue;
        }
        if (tag.name == "A" || tag.name == "HR" || tag.name == "DL" || tag.name == "/DL") {
            folderOpen = false;
        }
    }
    // A folder left open ends with the file.
    view.insert(view.end(), static_cast<std::size_t>(std::count(lists.begin(), lists.end(), true)),
                "end");
    return view;
}

} // namespace pinbox::test
