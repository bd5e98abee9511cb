#pragma once

#include <QLabel>

class QPixmap;
class QPoint;

// A picture that follows the pointer during a drag the pane does itself: a
// small frameless window that takes neither focus nor input, shown with its
// top-left corner at the pointer until it is destroyed.
class DragImage : public QLabel {
public:
    // `owner` only ties the window to the program's own (for placing it).
    DragImage(QWidget* owner, const QPixmap& image);
    // Puts the top-left corner at `globalPoint`.
    void moveTo(const QPoint& globalPoint);
};
