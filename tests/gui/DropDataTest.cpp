/*
 * Checks how dropped MIME data turns into a list of entries and how a drop event is answered. The
 * parsing tests fill a QMimeData, pass it to droppedEntries and compare the result as text through
 * describe; several also ask carriesDroppedEntries, which must agree that there is something to
 * take. Link data with titles wins over a plain address list when both are present. The last tests
 * cover which entries isTaken lets through and which action acceptExternalDrop settles on.
 */
#include "framework/DropData.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QStringEncoder>

#include <string>
#include <vector>

namespace {

// Flattens the entries to one line each, so a single string comparison covers kind, address,
// title, order and count, and a failure prints them all. No entries give an empty string.
std::string describe(const std::vector<DroppedEntry>& entries) {
    std::string text;
    for (const DroppedEntry& entry : entries) {
        text += (entry.isFile ? "file " : "link ") + entry.address + " | " + entry.title + "\n";
    }
    return text;
}

// With bom false the bytes carry no hint of their order, so the reader has to assume the host's;
// with bom true the mark comes first and tells it.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding, bool bom) {
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    return encoder(text);
}

TEST(DropData, FilesAndLinksOfAUriList) {
    struct Case {
        const char* list;
        std::string expected;
    };
    // Percent escapes are decoded for files only, and to raw bytes: %FF becomes the single byte
    // FF, which is not valid UTF-8 and must survive. Links keep their address as written. A file's
    // title is its last path part in brackets, so /tmp/dir/ keeps its slash in the address but is
    // titled [dir], and the root, having no such part, becomes [/].
    const Case cases[] = {
        {"file:///home/u/My%20File.txt\r\nfile:///tmp/dir\r\n",
         "file /home/u/My File.txt | [My File.txt]\nfile /tmp/dir | [dir]\n"},
        {"# a comment\r\n\r\nfile:///tmp/%FF.bin\r\n", "file /tmp/\xFF.bin | [\xFF.bin]\n"},
        {"file:///tmp/dir/\n", "file /tmp/dir/ | [dir]\n"},
        {"file://localhost/etc/hosts\r\n", "file /etc/hosts | [hosts]\n"},
        {"file:///\r\n", "file / | [/]\n"},
        {"https://example.org/a?b=c%20d\r\nftp://host/x\r\n",
         "link https://example.org/a?b=c%20d | https://example.org/a?b=c%20d\n"
         "link ftp://host/x | ftp://host/x\n"},
    };
    for (const Case& c : cases) {
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), c.list);
        EXPECT_TRUE(carriesDroppedEntries(data));
        EXPECT_EQ(describe(droppedEntries(data)), c.expected) << c.list;
    }
}

TEST(DropData, ABrowserLinkCarriesItsTitle) {
    // Addresses and titles take alternate lines. The last title has no line end, and the Japanese
    // one shows up any wrong guess of the encoding.
    const QString pairs = QStringLiteral("https://example.org/\nExample Domain\n"
                                         "https://two.example/p\n二つ目");
    const std::string expected = "link https://example.org/ | Example Domain\n"
                                 "link https://two.example/p | 二つ目\n";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Each row is the same two links in other bytes and must give the same result. A closing NUL
    // or the CR of a CR LF must not end up in a title.
    const Case cases[] = {
        {"UTF-16 in host order", utf16(pairs, QStringConverter::Utf16, false)},
        {"UTF-16 big-endian with its mark", utf16(pairs, QStringConverter::Utf16BE, true)},
        {"UTF-16 with a NUL at the end",
         utf16(pairs + QChar(u'\0'), QStringConverter::Utf16, false)},
        {"UTF-8", pairs.toUtf8()},
        {"CR LF lines", pairs.toUtf8().replace("\n", "\r\n")},
    };
    for (const Case& c : cases) {
        QMimeData data;
        data.setData(QStringLiteral("text/x-moz-url"), c.bytes);
        // The plain list says less: the titles come from the link data.
        data.setData(QStringLiteral("text/uri-list"), "https://example.org/\r\n");
        EXPECT_EQ(describe(droppedEntries(data)), expected) << c.name;
    }
}

TEST(DropData, OnX11TheTitlesComeUnderTheOlderName) {
    // Qt on X11 offers a browser's text/x-moz-url only as text/uri-list.
    QMimeData data;
    data.setData(QStringLiteral("_NETSCAPE_URL"), "https://example.org/\nExample Domain");
    data.setData(QStringLiteral("text/uri-list"), "https://example.org/\r\n");
    EXPECT_TRUE(carriesDroppedEntries(data));
    EXPECT_EQ(describe(droppedEntries(data)), "link https://example.org/ | Example Domain\n");
    // The older name is enough by itself, without a text/uri-list beside it.
    QMimeData alone;
    alone.setData(QStringLiteral("_NETSCAPE_URL"), "https://example.org/\nExample Domain");
    EXPECT_TRUE(carriesDroppedEntries(alone));
}

// Three ways to end up without a usable title: an empty title line, a file address, whose given
// title "Report" is dropped for [r.txt], and data that ends right after the address.
TEST(DropData, ALinkWithoutTitleOrToAFileIsNamedAsAUriListWouldBe) {
    QMimeData data;
    data.setData(QStringLiteral("text/x-moz-url"),
                 utf16(QStringLiteral("https://a.example/\n\nfile:///tmp/r.txt\nReport\n"
                                      "https://b.example/"),
                       QStringConverter::Utf16, false));
    EXPECT_EQ(describe(droppedEntries(data)), "link https://a.example/ | https://a.example/\n"
                                              "file /tmp/r.txt | [r.txt]\n"
                                              "link https://b.example/ | https://b.example/\n");
}

TEST(DropData, OtherDataCarriesNothing) {
    QMimeData data;
    // The text looks like a file address, but it is offered as plain text, and the format decides,
    // not the content.
    data.setText(QStringLiteral("file:///tmp/a"));
    EXPECT_FALSE(carriesDroppedEntries(data));
    EXPECT_TRUE(droppedEntries(data).empty());
}

// A file needs a path longer than one character, which keeps out the root and an empty path. The
// limit is not for links: "x" is taken.
TEST(DropData, ShortPathsAreNotTaken) {
    EXPECT_FALSE(isTaken({"/", "[/]", true}));
    EXPECT_FALSE(isTaken({"", "[]", true}));
    EXPECT_TRUE(isTaken({"/a", "[a]", true}));
    EXPECT_TRUE(isTaken({"x", "x", false}));
}

TEST(DropData, DropsFromOtherProgramsAreCopiesNeverMoves) {
    struct Case {
        Qt::DropActions offered;
        bool accepted;
        Qt::DropAction action;
    };
    // Copy is chosen whenever it is offered, then link. An offer of move alone is refused, and the
    // event's action then stays as it was.
    const Case cases[] = {
        {Qt::CopyAction | Qt::MoveAction, true, Qt::CopyAction},
        {Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, true, Qt::CopyAction},
        {Qt::LinkAction | Qt::MoveAction, true, Qt::LinkAction},
        {Qt::MoveAction, false, Qt::MoveAction},
    };
    QMimeData files;
    files.setData(QStringLiteral("text/uri-list"), "file:///tmp/a\r\n");
    for (const Case& c : cases) {
        QDropEvent event(QPointF(1, 1), c.offered, &files, Qt::LeftButton, Qt::NoModifier);
        // Move is among the offered actions in every case, so it can be set here as the starting
        // action; the accepted cases then prove that the call replaced it.
        event.setDropAction(Qt::MoveAction);
        EXPECT_EQ(acceptExternalDrop(event), c.accepted) << c.offered.toInt();
        EXPECT_EQ(event.isAccepted(), c.accepted);
        EXPECT_EQ(event.dropAction(), c.action);
    }
    // Copy is offered here, so the refusal can only come from the data.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDropEvent event(QPointF(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(acceptExternalDrop(event));
    EXPECT_FALSE(event.isAccepted());
}

} // namespace
