/*
 * Packs dragged list rows with a mark of the running process and unpacks them on a drop only if
 * that mark matches. Both sides take the mark from `thisProcessDragMark`, so they agree for as
 * long as the process lives.
 */
#include "framework/BookmarkDrag.h"

#include "framework/DropData.h"
#include "framework/TestSeams.h"

#include <QDrag>
#include <QMimeData>
#include <QRandomGenerator>

#include <unistd.h>

QByteArray thisProcessDragMark() {
    // Made on the first call and kept, since a new token for each drag would match nothing. The
    // form is the decimal process id, a hyphen and the token in hexadecimal.
    static const QByteArray mark = QByteArray::number(static_cast<qlonglong>(::getpid())) + '-' +
                                   QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    return mark;
}

std::unique_ptr<QMimeData> makeBookmarkDragData(const std::string& payload) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kBookmarkDragMime), QByteArray::fromStdString(payload));
    data->setData(QString::fromLatin1(kDragSourceMime), thisProcessDragMark());
    return data;
}

QStringList paneDropTypes() {
    return QStringList{QString::fromLatin1(kBookmarkDragMime)} + droppedEntryTypes();
}

bool hasBookmarkFormat(const QMimeData& data) {
    return data.hasFormat(QString::fromLatin1(kBookmarkDragMime));
}

std::optional<std::string> ownBookmarkPayload(const QMimeData& data) {
    // Data without a mark yields an empty array, which never equals the mark, so it is turned away
    // too.
    if (!hasBookmarkFormat(data) ||
        data.data(QString::fromLatin1(kDragSourceMime)) != thisProcessDragMark()) {
        return std::nullopt;
    }
    return data.data(QString::fromLatin1(kBookmarkDragMime)).toStdString();
}

Qt::DropAction runDrag(QDrag& drag, Qt::DropActions actions) {
    return seams().dragLoop ? seams().dragLoop(drag, actions) : drag.exec(actions);
}
