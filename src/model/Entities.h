#pragma once

#include <string>
#include <string_view>

// HTML character references in titles, names, addresses and comments. The
// model keeps a field as the file holds it; the window shows it decoded, and
// what the user types goes back encoded as browsers write it.

// `text` with its references decoded: the named ones of HTML 4 (and
// "&apos;"), each with its ";", and decimal or hexadecimal numeric ones, the
// ";" optional. A number that names no character gives U+FFFD; 128 to 159
// are read as Windows-1252, as browsers do. Anything else stays as it is.
std::string decodeEntities(std::string_view text);

// `text` with "&", "<", ">" and '"' written as "&amp;", "&lt;", "&gt;" and
// "&quot;".
std::string encodeEntities(std::string_view text);
// The same, appended to `out`.
void appendEncodedEntities(std::string& out, std::string_view text);

// A title or folder name as the window shows it, on one line: references
// decoded and each line break (CR LF, LF or CR) one space. The model keeps
// the breaks, so that the file gets them back as read.
std::string shownOnOneLine(std::string_view text);
