#pragma once

// Menu items that are options, as assistive technology meets them: Qt's own
// menu items carry their check, which Qt 6.4's AT-SPI bridge does not pass
// on, and no description; these say "off" in their description when off.
// Installed once, for every checkable item of a menu.
void installOptionItemAccessibility();
