/*
 * Makes a label window sized to its picture, which stays hidden until moveTo first places it.
 */
#include "folders/DragImage.h"

#include <QPixmap>
#include <QPoint>

DragImage::DragImage(QWidget* owner, const QPixmap& image)
    : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                        Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPixmap(image);
    adjustSize();
}

void DragImage::moveTo(const QPoint& globalPoint) {
    // Placed before it is shown, so it first appears at the pointer.
    move(globalPoint);
    if (!isVisible()) {
        show();
    }
}
