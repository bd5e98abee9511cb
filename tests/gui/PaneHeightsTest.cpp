// At start every pane gets at least the height it needs to be used; stored
// heights that would leave the detail pane less are scaled to fit.

#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "folders/FolderPane.h"
#include "list/BookmarkListPane.h"
#include "platform/IniFile.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QSplitter>

#include <cstdio>

namespace {

using pinbox::test::AppFixture;

class PaneHeightsTest : public AppFixture {};

TEST_F(PaneHeightsTest, StoredHeightsThatDoNotFitAreScaledAndEveryPaneKeepsItsLeast) {
    struct Case {
        const char* stored;
        bool scaled;   // the two upper heights shrink by about the same part
        int hiddenRow; // a row stored under the minimum stays hidden; -1: none
    };
    const Case cases[] = {
        // Stored while maximised on a screen twice as tall.
        {"159:600:159:600:159:102", true, -1},
        {"159:1400:159:200:159:102", false, -1},
        // A strip of 20 pixels left for the list: it gets what it needs.
        {"159:660:159:20:159:102", false, -1},
        {"159:0:159:900:159:102", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(
            writeIniString("Settings", "WindowPos", "0:1:-1:-1:-1:-1:0:0:400:600", iniPath()));
        ASSERT_TRUE(writeIniString("Settings", "WindowPanePos", c.stored, iniPath()));
        start();
        const QList<int> sizes = mainWindow().splitter()->sizes();
        ASSERT_EQ(sizes.size(), 3);
        const QWidget* panes[] = {&Folders(), &listPane(), &detail()};
        for (int row = 0; row < 3; ++row) {
            if (row == c.hiddenRow) {
                EXPECT_EQ(sizes[row], 0);
                continue;
            }
            EXPECT_GE(sizes[row], panes[row]->minimumSizeHint().height()) << row;
            EXPECT_GE(sizes[row], 2 * panes[row]->fontMetrics().height()) << row;
        }
        EXPECT_LE(sizes[0] + sizes[1] + sizes[2], mainWindow().splitter()->height());
        if (c.scaled) {
            int stored[6] = {};
            ASSERT_EQ(std::sscanf(c.stored, "%d:%d:%d:%d:%d:%d", &stored[0], &stored[1], &stored[2],
                                  &stored[3], &stored[4], &stored[5]),
                      6);
            const double ratio = static_cast<double>(stored[1]) / stored[3];
            EXPECT_NEAR(static_cast<double>(sizes[0]) / sizes[1], ratio, ratio * 0.05);
        }
        stop();
    }
}

} // namespace
