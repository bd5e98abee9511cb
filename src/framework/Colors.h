#pragma once

#include "model/Entry.h"

#include <QColor>

// PackedColor is 0x00BBGGRR; its top byte is ignored when shown.
QColor toQColor(PackedColor color);
PackedColor toColorRef(const QColor& color);

// The application palette's text and base colours, as the colours new
// entries take and the writer compares with.
ThemeColors currentThemeColors();
