/*
 * Finds the ICON attribute of a tag, decodes its data address and hands out a pixmap ready to
 * draw. The address text itself is the cache key, so tags with the same icon share one pixmap and
 * a changed icon is decoded afresh.
 */
#include "qtmodel/EntryIcons.h"

#include "model/TagAttributes.h"

#include <QGuiApplication>
#include <QImage>

namespace {

// The bytes of a base64 image data address; empty for anything else.
QByteArray imageBytes(std::string_view address) {
    constexpr std::string_view kScheme = "data:image/";
    constexpr std::string_view kBase64 = ";base64,";
    if (address.size() < kScheme.size() ||
        !equalsNoCase(address.substr(0, kScheme.size()), kScheme)) {
        return {};
    }
    std::size_t comma = address.find(',');
    // The marker must end at the first comma. In "data:image/png;base64,AAAA" the comma is at 21,
    // so the 8 characters from 14 are compared; the length check keeps that subtraction from
    // wrapping.
    if (comma == std::string_view::npos || comma + 1 < kBase64.size() ||
        !equalsNoCase(address.substr(comma + 1 - kBase64.size(), kBase64.size()), kBase64)) {
        return {};
    }
    std::string_view data = address.substr(comma + 1);
    // The raw data is not copied, which is enough because the decoding ends within this statement.
    auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size())),
        QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

} // namespace

EntryIcons::EntryIcons(qsizetype budget, QSize size) : m_size(size), m_cache(budget) {}

QPixmap EntryIcons::iconOf(std::string_view attributes) const {
    std::optional<std::string_view> address = findAttribute(attributes, "ICON");
    if (!address || address->empty()) {
        return {};
    }
    QByteArray key(address->data(), static_cast<qsizetype>(address->size()));
    if (const QPixmap* held = m_cache.object(key)) {
        return *held;
    }
    ++m_decodes;
    // Stays null when decoding fails and is cached all the same, so a bad icon is not tried again
    // while it is held.
    auto* icon = new QPixmap;
    QImage image;
    if (QByteArray bytes = imageBytes(*address); !bytes.isEmpty() && image.loadFromData(bytes)) {
        // Kept at the size it is drawn at, for the screen's pixels.
        const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
        const QSize pixels = m_size * ratio;
        if (image.size() != pixels) {
            image = image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        *icon = QPixmap::fromImage(std::move(image));
        icon->setDevicePixelRatio(ratio);
    }
    // A 16 by 16 icon at 32 bits costs 1024 bytes plus its key; a null one costs only the key.
    const qsizetype cost =
        key.size() + static_cast<qsizetype>(icon->width()) * icon->height() * icon->depth() / 8;
    // Copied before the insertion, because the cache owns the pointer and deletes it at once if
    // its cost exceeds the whole budget.
    QPixmap shown = *icon;
    m_cache.insert(key, icon, std::max<qsizetype>(1, cost));
    return shown;
}
