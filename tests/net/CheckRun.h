#pragma once

#include "linkcheck/LinkChecker.h"

#include <QString>
#include <QStringList>

#include <map>

// What one check gave, waited for within a bounded time.
struct CheckRun {
    std::map<int, LinkResult> results;
    std::vector<std::pair<int, int>> progress;
    bool finished = false;
    bool stopped = false;
};

// Runs `checker` over `addresses` until it finishes or `limitMs` pass.
CheckRun runCheck(LinkChecker& checker, const QStringList& addresses, int limitMs = 10000);

// Lets the event loop run for `ms` milliseconds.
void spin(int ms);
