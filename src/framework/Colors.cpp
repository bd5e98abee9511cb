/*
 * Converts between packed colours and Qt's, and reads the theme's pair from the application
 * palette.
 */
#include "framework/Colors.h"

#include <QGuiApplication>
#include <QPalette>

QColor toQColor(PackedColor color) {
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 0x80 and blue 0xFF.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

PackedColor toColorRef(const QColor& color) {
    return static_cast<PackedColor>(color.red()) | (static_cast<PackedColor>(color.green()) << 8) |
           (static_cast<PackedColor>(color.blue()) << 16);
}

ThemeColors currentThemeColors() {
    const QPalette palette = QGuiApplication::palette();
    // The active group is named so that the focus makes no difference.
    return {toColorRef(palette.color(QPalette::Active, QPalette::Text)),
            toColorRef(palette.color(QPalette::Active, QPalette::Base))};
}
