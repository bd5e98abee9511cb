/*
 * Paints rows marked by SeparatorRole as the style's empty item panel with a line on top, and
 * passes other rows to NamedEditorDelegate.
 */
#include "list/RowDelegate.h"

#include "qtmodel/ListRowModel.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QStyle>

// A rect with left 0, top 10, width 100 and height 21 gives y = 20 and x from 2 to 97, as
// QRect::right() is 99.
QLine RowDelegate::separatorLine(const QRect& rect) {
    const int y = rect.top() + rect.height() / 2;
    return {rect.left() + 2, y, rect.right() - 2, y};
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    if (!index.data(ListRowModel::SeparatorRole).toBool()) {
        NamedEditorDelegate::paint(painter, option, index);
        return;
    }
    // The row's background and selection as any row's, then the line in
    // the colour its text would have.
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    // initStyleOption filled these from the index; left in place, the style would draw them under
    // the line.
    panel.text.clear();
    panel.icon = QIcon();
    panel.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    QColor colour = selected ? option.palette.color(QPalette::HighlightedText)
                             : panel.palette.color(QPalette::Text);
    // A selected row keeps the highlight colour; without a brush in ForegroundRole the palette's
    // colour stands.
    if (QVariant own = index.data(Qt::ForegroundRole); !selected && own.canConvert<QBrush>()) {
        colour = own.value<QBrush>().color();
    }
    // The view shares this painter between cells, so the pen must not leak out.
    painter->save();
    painter->setPen(QPen(colour, 1));
    painter->drawLine(separatorLine(option.rect));
    painter->restore();
}
