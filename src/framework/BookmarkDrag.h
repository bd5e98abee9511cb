#pragma once

#include <QByteArray>
#include <QStringList>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMimeData;

// The MIME type a drag of list rows carries its payload under, named after
// the drag format, and the one that names the process that started it.
inline constexpr char kBookmarkDragMime[] = "application/x-PinboxOleDropSource";
inline constexpr char kDragSourceMime[] = "application/x-pinbox-drag-source";
// This process's mark: its id and a random token drawn once, so that a
// later process with the same id does not pass for it.
QByteArray thisProcessDragMark();

// The data of a drag of list rows: the payload and this process's mark.
std::unique_ptr<QMimeData> makeBookmarkDragData(const std::string& payload);

// What the panes' models take in a drop: list rows, files and links.
QStringList paneDropTypes();

// Whether the data is a drag of list rows, from any process.
bool hasBookmarkFormat(const QMimeData& data);

// The payload of a drag of list rows that this process started; nothing for
// any other data, rows of another running copy included, whose numbers would
// name rows of its own list.
std::optional<std::string> ownBookmarkPayload(const QMimeData& data);

class QDrag;

// Runs a drag to its end offering `actions`: Qt's drag loop, or the loop a
// test put in its place (TestSeams::dragLoop).
Qt::DropAction runDrag(QDrag& drag, Qt::DropActions actions);
