#pragma once

#include <QKeyEvent>

// Shift+F10 and the Menu key open the context menu of the focused pane, at
// its selection.
inline bool isContextMenuKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}
