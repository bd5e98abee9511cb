#pragma once

#include "framework/NamedEditorDelegate.h"

// Draws the list's rows: a separator as a line across its row (or item),
// every other row as usual.
class RowDelegate : public NamedEditorDelegate {
public:
    using NamedEditorDelegate::NamedEditorDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The line's position in a cell drawn at `rect`: a row through its middle.
    static QLine separatorLine(const QRect& rect);
};
