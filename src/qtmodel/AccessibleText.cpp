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
    if (entry.m_separator) {
        parts << strings::tr(strings::kAccSeparator);
    }
    if ((entry.m_textColor & 0xFFFFFF) != (defaults.windowText & 0xFFFFFF)) {
        parts << strings::tr(strings::kAccTextColour).arg(colourName(entry.m_textColor));
    }
    if ((entry.m_backColor & 0xFFFFFF) != (defaults.window & 0xFFFFFF)) {
        parts << strings::tr(strings::kAccBackColour).arg(colourName(entry.m_backColor));
    }
    // A separator's comment is its marker, not the user's.
    if (!entry.m_separator && !entry.m_comment.empty()) {
        parts << strings::tr(strings::kAccHasComment);
    }
    return parts.join(strings::tr(strings::kAccListJoin));
}

QString describeFolder(int level, int bookmarks) {
    return strings::tr(strings::kAccFolderDescription).arg(level).arg(bookmarks);
}
