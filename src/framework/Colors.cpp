/*
 * Converts between COLORREF and QColor, and reads the palette's active text and base colours in
 * COLORREF form.
 */
#include "framework/Colors.h"

#include <QGuiApplication>
#include <QPalette>

QColor ToQColor(COLORREF color) {
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

COLORREF ToColorRef(const QColor& color) {
    // Alpha is dropped, leaving the top byte zero.
    return static_cast<COLORREF>(color.red()) | (static_cast<COLORREF>(color.green()) << 8) |
           (static_cast<COLORREF>(color.blue()) << 16);
}

SysColors CurrentSysColors() {
    const QPalette palette = QGuiApplication::palette();
    return {ToColorRef(palette.color(QPalette::Active, QPalette::Text)),
            ToColorRef(palette.color(QPalette::Active, QPalette::Base))};
}
