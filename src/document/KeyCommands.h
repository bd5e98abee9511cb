#pragma once

#include "document/Resource.h"

#include <QCoreApplication>
#include <QString>

// Texts of the commands reached from the keyboard, and what assistive
// technology is told of the results they bring.
namespace keys {

inline QString tr(const char* text) {
    return QCoreApplication::translate("keys", text);
}

inline constexpr const char* kMenuRename = QT_TRANSLATE_NOOP("keys", "Re&name");
inline constexpr const char* kMenuOpen = QT_TRANSLATE_NOOP("keys", "&Open");
inline constexpr const char* kMenuMoveUp = QT_TRANSLATE_NOOP("keys", "Move &Up");
inline constexpr const char* kMenuMoveDown = QT_TRANSLATE_NOOP("keys", "Move Do&wn");

// What a reader hears after a search: the number of hits, or none.
inline constexpr const char* kSearchHits = QT_TRANSLATE_NOOP("keys", "%1 bookmarks found");
inline constexpr const char* kSearchOneHit = QT_TRANSLATE_NOOP("keys", "1 bookmark found");
inline constexpr const char* kSearchNoHits = QT_TRANSLATE_NOOP("keys", "No bookmarks found");
// A find match, told while the focus stays in the find dialog: its title.
inline constexpr const char* kFindFound = QT_TRANSLATE_NOOP("keys", "Found: %1");

// Colours a reader hears by name besides those of the program's own table
// (as 0xBBGGRR): any colour is heard by the name of the nearest.
inline constexpr strings::NamedColour kNearbyColourNames[] = {
    {0x404040, QT_TRANSLATE_NOOP("keys", "Dark grey")},
    {0xD3D3D3, QT_TRANSLATE_NOOP("keys", "Light grey")},
    {0x00008B, QT_TRANSLATE_NOOP("keys", "Dark red")},
    {0x8B0000, QT_TRANSLATE_NOOP("keys", "Dark blue")},
    {0xE6D8AD, QT_TRANSLATE_NOOP("keys", "Light blue")},
    {0xEBCE87, QT_TRANSLATE_NOOP("keys", "Sky blue")},
    {0x90EE90, QT_TRANSLATE_NOOP("keys", "Light green")},
    {0xE0FFFF, QT_TRANSLATE_NOOP("keys", "Light yellow")},
    {0x00D7FF, QT_TRANSLATE_NOOP("keys", "Gold")},
    {0xDCF5F5, QT_TRANSLATE_NOOP("keys", "Beige")},
    {0xEE82EE, QT_TRANSLATE_NOOP("keys", "Violet")},
    {0x507FFF, QT_TRANSLATE_NOOP("keys", "Coral")},
};

} // namespace keys
