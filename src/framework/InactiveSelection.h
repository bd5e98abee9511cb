#pragma once

class QAbstractItemView;

// Gives the view's selection a muted look while the focus is elsewhere, so
// that one sees which pane has it; it follows changes of the theme.
void showInactiveSelection(QAbstractItemView* view);
