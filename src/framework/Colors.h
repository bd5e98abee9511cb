#pragma once

#include "model/BookmarkItem.h"

#include <QColor>

// COLORREF is 0x00BBGGRR; its top byte is ignored when shown.
QColor ToQColor(COLORREF color);
COLORREF ToColorRef(const QColor& color);

// The application palette's text and base colours, as the colours new
// entries take and the writer compares with.
SysColors CurrentSysColors();
