#pragma once

#include <string>

// The formats a document is read from and saved back in.
enum class BookmarkFileKind {
    Netscape, // the bookmark file of browsers, HTML
    Xbel,     // the XML Bookmark Exchange Language of KDE and other desktops
};

// What a bookmark file holds besides its folders and entries, kept from the
// read to the next write so that a save gives the file back as it came.
struct BookmarkFileFormat {
    // The lines before the first list, as the file's bytes. A new file gets
    // the lines Pinbox has always written, and declares its charset as
    // browsers do.
    std::string header =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n"
        "<TITLE>ブックマーク</TITLE>\r\n"
        "<H1>ブックマーク</H1>\r\n"
        "\r\n";
    bool bom = false; // the file began with the UTF-8 byte order mark
    std::string encoding = "UTF-8";
    BookmarkFileKind kind = BookmarkFileKind::Netscape;
    // An XBEL file's document type declaration, written back as it was.
    bool hasDoctype = false;
    std::string doctypePublicId;
    std::string doctypeSystemId;
    // What ends each line: the file's first line end, CR LF for a new file.
    std::string lineEnd = "\r\n";
};
