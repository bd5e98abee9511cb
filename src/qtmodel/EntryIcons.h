#pragma once

#include <QByteArray>
#include <QCache>
#include <QPixmap>
#include <QSize>

#include <string_view>

// The icons entries and folders carry in their ICON attribute as a data
// address ("data:image/png;base64,..."). An icon is decoded when it is first
// asked for and kept, scaled to the size it is drawn at, in a cache bounded
// by the bytes it holds; one that does not decode is remembered as none.
class EntryIcons {
public:
    // The size icons are drawn at.
    static constexpr QSize kSize{16, 16};

    // `budget`: the bytes the cache may hold, keys and pixels together.
    explicit EntryIcons(qsizetype budget = 4 * 1024 * 1024, QSize size = kSize);

    // The icon of a tag's attributes, or a null pixmap when it has none or
    // it does not decode.
    QPixmap iconOf(std::string_view attributes) const;

    // How many icons were decoded (or tried) so far.
    int decodeCount() const { return m_decodes; }
    qsizetype heldBytes() const { return m_cache.totalCost(); }
    qsizetype budget() const { return m_cache.maxCost(); }

private:
    QSize m_size;
    mutable QCache<QByteArray, QPixmap> m_cache;
    mutable int m_decodes = 0;
};
