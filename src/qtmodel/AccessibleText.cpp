/*
 * Puts the looks of a row into words. describeEntry gathers a phrase for each way an entry departs
 * from a plain row and joins them, asking colourName for a name where a colour differs from the
 * defaults. colourName searches two tables for the named colour with the smallest colourDistance.
 * Nothing is kept between calls, so the caller passes the theme's colours in each time.
 */
#include "qtmodel/AccessibleText.h"

#include "document/KeyCommands.h"
#include "document/Resource.h"
#include "framework/Colors.h"

#include <QStringList>

namespace {

// How far apart two colours (0xBBGGRR) look: the distance in RGB weighted by
// how red they are, near enough to what the eye sees for picking a name.
long colourDistance(unsigned a, unsigned b) {
    // Red is the lowest byte: 0x0000FF splits into r 255, g 0, b 0.
    const long r1 = a & 0xFF, g1 = (a >> 8) & 0xFF, b1 = (a >> 16) & 0xFF;
    const long r2 = b & 0xFF, g2 = (b >> 8) & 0xFF, b2 = (b >> 16) & 0xFF;
    const long redMean = (r1 + r2) / 2;
    const long dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    // No square root is taken, since only the order of distances counts. From black, pure red
    // comes to 639 * 65025 >> 8 = 162308 and pure green to 4 * 65025 = 260100.
    return ((512 + redMean) * dr * dr >> 8) + 4 * dg * dg + ((767 - redMean) * db * db >> 8);
}

} // namespace

QString colourName(PackedColor colour) {
    colour &= 0xFFFFFF;
    QString name;
    long best = -1;
    auto consider = [&](unsigned named, const QString& text) {
        // A tie keeps the name found first, so the first table wins over the second.
        if (long distance = colourDistance(colour, named); best < 0 || distance < best) {
            best = distance;
            name = text;
        }
    };
    for (const strings::NamedColour& named : strings::kAccColourNames) {
        consider(named.colour, strings::tr(named.name));
    }
    for (const strings::NamedColour& named : keys::kNearbyColourNames) {
        consider(named.colour, keys::tr(named.name));
    }
    return name;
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
