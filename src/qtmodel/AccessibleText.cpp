#include "qtmodel/AccessibleText.h"

#include "document/Resource.h"
#include "framework/Colors.h"

#include <QStringList>

QString ColourName(PackedColor colour) {
    colour &= 0xFFFFFF;
    for (const strings::NamedColour& named : strings::kAccColourNames) {
        if (named.colour == colour) {
            return strings::Tr(named.name);
        }
    }
    return ToQColor(colour).name(QColor::HexRgb).toUpper();
}

QString DescribeEntry(const Entry& entry, const ThemeColors& defaults) {
    QStringList parts;
    if (entry.m_separator) {
        parts << strings::Tr(strings::kAccSeparator);
    }
    if ((entry.m_textColor & 0xFFFFFF) != (defaults.windowText & 0xFFFFFF)) {
        parts << strings::Tr(strings::kAccTextColour).arg(ColourName(entry.m_textColor));
    }
    if ((entry.m_backColor & 0xFFFFFF) != (defaults.window & 0xFFFFFF)) {
        parts << strings::Tr(strings::kAccBackColour).arg(ColourName(entry.m_backColor));
    }
    // A separator's comment is its marker, not the user's.
    if (!entry.m_separator && !entry.m_comment.empty()) {
        parts << strings::Tr(strings::kAccHasComment);
    }
    return parts.join(strings::Tr(strings::kAccListJoin));
}

QString DescribeFolder(int level, int bookmarks) {
    return strings::Tr(strings::kAccFolderDescription).arg(level).arg(bookmarks);
}
