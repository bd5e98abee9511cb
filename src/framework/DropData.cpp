/*
 * Turns dropped or pasted data into entries of address and title, and writes links out in the same
 * formats. Reading prefers the formats that carry titles, then the plain URI list, and for a paste
 * the text itself; each path builds its entries in entryFor, which tells files from other
 * addresses. offerLinks is the opposite direction, and its output can be read back by
 * droppedEntries.
 */
#include "framework/DropData.h"

#include "framework/Document.h"

#include <QDropEvent>
#include <QMimeData>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace {

const QString kUriList = QStringLiteral("text/uri-list");
const QString kMozUrl = QStringLiteral("text/x-moz-url");
// Qt on X11 shows a browser's text/x-moz-url only as text/uri-list, without
// its titles; browsers there offer the same pairs under this older name.
const QString kNetscapeUrl = QStringLiteral("_NETSCAPE_URL");

// A local file becomes a path with a bracketed title made from its name, and the title passed in
// is ignored. Anything else keeps its address exactly as it came, and stands in for its own title
// when none was given.
DroppedEntry entryFor(const QByteArray& text, const QString& title) {
    DroppedEntry entry;
    QUrl url = QUrl::fromEncoded(text);
    if (url.isLocalFile()) {
        entry.isFile = true;
        if (url.host().isEmpty() || url.host() == u"localhost") {
            // Decoded by hand, so a name that is not UTF-8 keeps its bytes.
            entry.address = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
                                .toStdString();
        } else {
            // A file on another host keeps that host in its path: host "server" and path
            // "/share/x" give "//server/share/x".
            entry.address = url.toLocalFile().toStdString();
        }
        entry.title = fileBookmarkTitle(entry.address);
        return entry;
    }
    entry.address = text.toStdString();
    entry.title = title.isEmpty() ? entry.address : title.toStdString();
    return entry;
}

// Pairs of lines, url then title, in UTF-16 or UTF-8.
std::vector<DroppedEntry> fromUrlPairs(const QByteArray& bytes) {
    QString text;
    // A line break in UTF-16 has a zero byte, so even one pair in a script without Latin letters
    // is recognised.
    if (bytes.contains('\0')) {
        // UTF-16, in the order a byte order mark gives, else the host's.
        QStringDecoder decoder(QStringConverter::Utf16);
        text = decoder(bytes);
    } else {
        text = QString::fromUtf8(bytes);
    }
    // Trimming does not remove terminating nulls, so they would otherwise stay at the end of the
    // last title.
    while (text.endsWith(QChar(u'\0'))) {
        text.chop(1);
    }
    text.remove(u'\r');
    const QStringList lines = text.split(u'\n');
    std::vector<DroppedEntry> entries;
    // Steps by two even when the address is empty, so its title is skipped with it and the later
    // pairs stay aligned. A last address without a title line gets an empty title.
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        QString url = lines[i].trimmed();
        if (url.isEmpty()) {
            continue;
        }
        QString title = i + 1 < lines.size() ? lines[i + 1].trimmed() : QString();
        entries.push_back(entryFor(url.toUtf8(), title));
    }
    return entries;
}

std::vector<DroppedEntry> fromUriList(const QByteArray& bytes) {
    std::vector<DroppedEntry> entries;
    for (const QByteArray& line : bytes.split('\n')) {
        QByteArray uri = line.trimmed();
        // Lines that begin with "#" are comments in a URI list.
        if (uri.isEmpty() || uri.startsWith('#')) {
            continue;
        }
        entries.push_back(entryFor(uri, QString()));
    }
    return entries;
}

} // namespace

bool carriesDroppedEntries(const QMimeData& data) {
    return data.hasFormat(kUriList) || data.hasFormat(kMozUrl) || data.hasFormat(kNetscapeUrl);
}

QStringList droppedEntryTypes() {
    return {kUriList, kMozUrl, kNetscapeUrl};
}

std::vector<DroppedEntry> droppedEntries(const QMimeData& data) {
    for (const QString& format : {kMozUrl, kNetscapeUrl}) {
        if (data.hasFormat(format)) {
            std::vector<DroppedEntry> entries = fromUrlPairs(data.data(format));
            // A format that is present but yields nothing does not end the search; the next one is
            // tried.
            if (!entries.empty()) {
                return entries;
            }
        }
    }
    return data.hasFormat(kUriList) ? fromUriList(data.data(kUriList))
                                    : std::vector<DroppedEntry>();
}

bool isUrlLine(const QString& line) {
    // Whitespace or a control character anywhere makes the line ordinary text, so callers trim it
    // first.
    if (line.isEmpty() ||
        std::any_of(line.begin(), line.end(), [](QChar c) { return c.isSpace() || c < u' '; })) {
        return false;
    }
    QUrl url(line, QUrl::StrictMode);
    // The length test turns away a drive letter: "c:/x" parses with the scheme "c".
    if (!url.isValid() || url.scheme().size() < 2) {
        return false;
    }
    // "note:12" is text; links without "//" are known by their scheme.
    static const QStringList kOpaqueSchemes = {QStringLiteral("mailto"), QStringLiteral("about"),
                                               QStringLiteral("news")};
    return line.contains(u"://") || kOpaqueSchemes.contains(url.scheme(), Qt::CaseInsensitive);
}

std::vector<DroppedEntry> pastedEntries(const QMimeData& data) {
    if (carriesDroppedEntries(data)) {
        std::vector<DroppedEntry> entries = droppedEntries(data);
        if (!entries.empty()) {
            return entries;
        }
    }
    std::vector<DroppedEntry> entries;
    if (!data.hasText()) {
        return entries;
    }
    const QStringList lines = data.text().split(u'\n');
    // Each line is judged alone: three lines of text with one address among them give one entry.
    for (const QString& line : lines) {
        QString url = line.trimmed();
        if (isUrlLine(url)) {
            entries.push_back(entryFor(url.toUtf8(), QString()));
        }
    }
    return entries;
}

void offerLinks(QMimeData& data, const std::vector<OfferedLink>& links, const std::string& html) {
    QByteArray uris;
    QString pairs;
    QString plain;
    for (const OfferedLink& link : links) {
        QString address = QString::fromStdString(link.address);
        // An address that begins with a slash is taken as a file path and becomes a file URL, with
        // a space written as %20.
        QUrl url = link.address.starts_with('/') ? QUrl::fromLocalFile(address)
                                                 : QUrl(address, QUrl::TolerantMode);
        // An address that does not parse is written as it is, so every link still appears in each
        // of the lists.
        QByteArray encoded = url.isValid() ? url.toEncoded() : address.toUtf8();
        uris += encoded + "\r\n";
        // The break goes between pairs, not after the last, so a reader that splits on it finds no
        // extra empty line.
        if (!pairs.isEmpty()) {
            pairs += u'\n';
        }
        // A title's line break would start the next pair.
        pairs += QString::fromUtf8(encoded) + u'\n' +
                 QString::fromStdString(link.title).replace(u'\n', u' ').remove(u'\r');
        plain += address + u'\n';
    }
    data.setData(kUriList, uris);
    // Raw UTF-16 in the host's byte order, without a mark. The length is in bytes, so 10
    // characters make 20, and QByteArray copies them before `pairs` goes away.
    data.setData(kMozUrl, QByteArray(reinterpret_cast<const char*>(pairs.utf16()),
                                     pairs.size() * static_cast<qsizetype>(sizeof(char16_t))));
    if (!html.empty()) {
        data.setData(QStringLiteral("text/html"), QByteArray::fromStdString(html));
    }
    data.setText(plain);
}

bool isTaken(const DroppedEntry& entry) {
    // Refuses a file whose path is empty or a single character, such as the root "/".
    return !entry.isFile || entry.address.size() >= 2;
}

std::string fileBookmarkTitle(const std::string& path) {
    std::string name = fileTitle(path);
    if (name.empty()) {
        // For "/home/me/" the last component is empty, so the trailing slash is cut and the title
        // is "[me]". A path of slashes alone is kept whole: "/" gives "[/]".
        std::size_t end = path.find_last_not_of('/');
        name = end == std::string::npos ? path : fileTitle(path.substr(0, end + 1));
    }
    return "[" + name + "]";
}

bool acceptExternalDrop(QDropEvent& event) {
    if (carriesDroppedEntries(*event.mimeData())) {
        // Copy is preferred to link. Move is not accepted, even when it is all the source offers,
        // so a drop never tells the source to delete its original.
        for (Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
            if (event.possibleActions() & action) {
                event.setDropAction(action);
                event.accept();
                return true;
            }
        }
    }
    event.ignore();
    return false;
}
