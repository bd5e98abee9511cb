#pragma once

#include <string>
#include <vector>

#include <QStringList>

class QDropEvent;
class QMimeData;
class QString;

// One file or link that another program dropped, ready to become a bookmark.
struct DroppedEntry {
    std::string address; // a file's full path as bytes, or a link's URL
    std::string title;   // "[" + the file's name + "]", or the link's title, else its URL
    bool isFile = false;
};

// Whether the drop carries files or links at all (text/uri-list,
// text/x-moz-url or _NETSCAPE_URL).
bool carriesDroppedEntries(const QMimeData& data);
// Those types, for a model's mimeTypes().
QStringList droppedEntryTypes();

// The files and links of a drop, in the order it gives them. A browser's
// lines of url and title (text/x-moz-url in UTF-16, or _NETSCAPE_URL, which
// is what Qt on X11 lets through) are preferred to its plain text/uri-list;
// local files become their paths, whatever offers them.
std::vector<DroppedEntry> droppedEntries(const QMimeData& data);

// The links another program put on the clipboard, as for a drop, or else
// those lines of its plain text that are whole URLs (each its own title).
std::vector<DroppedEntry> pastedEntries(const QMimeData& data);

// Whether the text is one URL as a paste takes it: a scheme of two letters
// or more (not a drive letter) and nothing blank inside.
bool isUrlLine(const QString& line);

// A link as other programs are offered it: its address (a path is offered
// as a file URL) and title.
struct OfferedLink {
    std::string address;
    std::string title;
};

// Fills `data` for other programs: text/uri-list, text/x-moz-url (address
// and title lines in UTF-16, as browsers write it), `html` as text/html
// (left out when empty) and the addresses, one a line, as text/plain.
void offerLinks(QMimeData& data, const std::vector<OfferedLink>& links, const std::string& html);

// Paths of fewer than two bytes make no bookmark.
bool isTaken(const DroppedEntry& entry);

// The title of a file's bookmark: its name in brackets; a path ending in "/"
// is named by its last component, and one with no name at all by itself.
std::string fileBookmarkTitle(const std::string& path);

// Accepts a drag of files or links with the copy (or else link) action and
// answers true; ignores it otherwise. Never a move, which a file manager
// would take as leave to delete the source.
bool acceptExternalDrop(QDropEvent& event);
