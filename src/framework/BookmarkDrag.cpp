#include "framework/BookmarkDrag.h"

#include "framework/DropData.h"
#include "framework/TestSeams.h"

#include <QDrag>
#include <QMimeData>
#include <QRandomGenerator>

#include <unistd.h>

QByteArray ThisProcessDragMark() {
    static const QByteArray mark = QByteArray::number(static_cast<qlonglong>(::getpid())) + '-' +
                                   QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    return mark;
}

std::unique_ptr<QMimeData> MakeBookmarkDragData(const std::string& payload) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kBookmarkDragMime), QByteArray::fromStdString(payload));
    data->setData(QString::fromLatin1(kDragSourceMime), ThisProcessDragMark());
    return data;
}

QStringList paneDropTypes() {
    return QStringList{QString::fromLatin1(kBookmarkDragMime)} + droppedEntryTypes();
}

bool HasBookmarkFormat(const QMimeData& data) {
    return data.hasFormat(QString::fromLatin1(kBookmarkDragMime));
}

std::optional<std::string> OwnBookmarkPayload(const QMimeData& data) {
    if (!HasBookmarkFormat(data) ||
        data.data(QString::fromLatin1(kDragSourceMime)) != ThisProcessDragMark()) {
        return std::nullopt;
    }
    return data.data(QString::fromLatin1(kBookmarkDragMime)).toStdString();
}

Qt::DropAction RunDrag(QDrag& drag, Qt::DropActions actions) {
    return Seams().dragLoop ? Seams().dragLoop(drag, actions) : drag.exec(actions);
}
