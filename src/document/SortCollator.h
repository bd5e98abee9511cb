#pragma once

#include <QCollator>

// How titles and addresses are put in order wherever the program sorts them:
// the user's language, numbers by their value ("2" before "10"), case
// ignored.
QCollator sortCollator();
