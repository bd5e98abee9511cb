#pragma once

#include <QList>

class QAbstractItemView;
class QAccessibleInterface;
class QModelIndex;
class QString;
class QWidget;

// What assistive technology is told of an item view's items beyond what Qt
// tells it: a changed text, a folder opened or closed.

// The accessible cell of `index` in `view`, or null.
QAccessibleInterface* accessibleItem(QAbstractItemView& view, const QModelIndex& index);
// Tells of new names and descriptions of the items from `topLeft` to
// `bottomRight`, a bounded number of them, unless `roles` (empty: all) holds
// neither the text nor the description: a new icon or highlight says nothing.
void announceItemsChanged(QAbstractItemView& view, const QModelIndex& topLeft,
                          const QModelIndex& bottomRight, const QList<int>& roles);
// Tells that the item was expanded, or collapsed.
void announceExpansion(QAbstractItemView& view, const QModelIndex& index);
// Tells a result of the user's last action through `widget`, which has the
// focus: `text` becomes its accessible description, which readers speak
// when it changes on the focused object. An empty text takes it away.
void announceThrough(QWidget& widget, const QString& text);
