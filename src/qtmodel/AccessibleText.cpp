#include "qtmodel/AccessibleText.h"

#include "document/Resource.h"
#include "framework/Colors.h"

#include <QStringList>

QString colourName(PackedColor colour) {
    colour &= 0xFFFFFF;
    for (const strings::NamedColour& named : strings::kAccColourNames) {
        if (named.colour == colour) {
            return strings::tr(named.name);
        }
    }
    return toQColor(colour).name(QColor::HexRgb).toUpper();
}

QString describeEntry(const Entry& entry, const ThemeColors& defaults) {
    QStringList parts;
    if (entry.isSeparator()) {
        parts << strings::tr(strings::kAccSeparator);
    }
    if ((entry.textColor() & 0xFFFFFF) != (defaults.windowText & 0xFFFFFF)) {
        parts << strings::tr(strings::kAccTextColour).arg(colourName(entry.textColor()));
    }
    if ((entry.backColor() & 0xFFFFFF) != (defaults.window & 0xFFFFFF)) {
        parts << strings::tr(strings::kAccBackColour).arg(colourName(entry.backColor()));
    }
    // A separator's comment is its marker, not the user's.
    if (!entry.isSeparator() && !entry.comment().empty()) {
        parts << strings::tr(strings::kAccHasComment);
    }
    return parts.join(strings::tr(strings::kAccListJoin));
}

QString describeFolder(int level, int bookmarks) {
    return strings::tr(strings::kAccFolderDescription).arg(level).arg(bookmarks);
}
