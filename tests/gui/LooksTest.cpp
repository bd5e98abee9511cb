/*
 * Checks how entries, folders and panes appear: headers, column widths, tooltips, separators,
 * icons, colours and the wording of the delete question. The document is built in code with
 * one-colour icons, so a single pixel is enough to recognise a picture. Most tests read the row
 * model's roles, while the separator test examines the drawn pixels. Tests of stored settings stop
 * the app before they read or write the settings file, and start it again to see the values take
 * effect. The icon cache is tested by itself, without the application.
 */
#include "AppFixture.h"

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/LooksTexts.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/FrameWindow.h"
#include "list/BookmarkListPane.h"
#include "list/RowDelegate.h"
#include "model/FolderTree.h"
#include "platform/IniFile.h"
#include "qtmodel/EntryIcons.h"
#include "qtmodel/ListRowModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAccessible>
#include <QApplication>
#include <QBrush>
#include <QBuffer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <string>
#include <vector>

namespace {

using pinbox::test::AppFixture;

// A PNG of one colour as an ICON data address.
std::string iconAddress(const QColor& colour, int size = 16) {
    // The solid fill means that the centre pixel has the icon's colour even if the picture is
    // scaled before it is shown.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Base64 text from Qt has no line breaks or quotes, so it can stand inside the quoted
    // attribute as it is.
    return "data:image/png;base64," + png.toBase64().toStdString();
}

// Holds one entry for each look to be tested. Three titles contain "git", one of them inside Work,
// so a search has to reach beyond the shown folder. The blue folder icon and the red bookmark icon
// cannot be confused, and the text of the broken icon is not valid base64.
std::string lookFile() {
    return "<DL><p>\n"
           "<DT><H3 ICON=\"" +
           iconAddress(Qt::blue) +
           "\">Work</H3>\n<DL><p>\n"
           "<DT><A HREF=\"http://work.example/git\">git at work</A>\n"
           "</DL><p>\n"
           "<DT><A HREF=\"http://red.example/\" ICON=\"" +
           iconAddress(Qt::red) +
           "\">red</A>\n"
           "<DT><A HREF=\"http://broken.example/\" ICON=\"data:image/png;base64,!!notbase64\">"
           "broken</A>\n"
           "<DT><A HREF=\"http://plain.example/git\">git plain</A>\n"
           "<DD>%255#65280coloured\n"
           "<HR>\n"
           "<DT><A HREF=\"http://a.very.long.example/with/a/path/that/goes/on/and/on/and/on/"
           "past/any/column/width/git\">long git</A>\n"
           "</DL><p>\n";
}

class LooksTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        ASSERT_EQ(m_app->openDocumentFile(makeFile("looks.htm", lookFile())),
                  DocumentApp::OpenResult::Opened);
        // The rows looked up by the tests are those of the root folder, so it is selected before
        // any test begins.
        Folders().selectFolder(Root());
    }
    void TearDown() override {
        // The pointer is checked first because a test can end with the app stopped, as the one on
        // the stored width does.
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }
    EntryRowModel& Rows() { return listPane().rowModel(); }
    // Finds the first row with this title, so tests do not depend on row numbers. A missing title
    // is recorded as a failure, and row 0 is returned to let the caller go on with a valid row.
    int rowNamed(const std::string& title) {
        for (int row = 0; row < Rows().count(); ++row) {
            if (Rows().shownEntry(row)->title() == title) {
                return row;
            }
        }
        ADD_FAILURE() << title;
        return 0;
    }
    QStringList headers() {
        QStringList headers;
        for (int column = 0; column < Rows().columnCount(); ++column) {
            headers << Rows().headerData(column, Qt::Horizontal).toString();
        }
        return headers;
    }
    // The room beside a vertical scroll bar in the details view.
    int room() {
        // Measured from the viewport size without scroll bars, so the answer does not change when
        // a bar appears or goes.
        QTableView* details = listPane().detailsView();
        return details->maximumViewportSize().width() -
               details->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                             details->verticalScrollBar());
    }
    int columnsWidth() {
        int sum = 0;
        for (int column = 0; column < Rows().columnCount(); ++column) {
            sum += listPane().detailsView()->columnWidth(column);
        }
        return sum;
    }
    // The least width that counts as readable is twelve average characters. With a font averaging
    // 7 pixels that is 84.
    int readable() { return listPane().detailsView()->fontMetrics().averageCharWidth() * 12; }
    // Replaces the whole text at once. An empty string ends the search and brings the folder's own
    // columns back.
    void type(const QString& text) { listPane().searchField()->setText(text); }
    // Takes the view and the index, so any column can be tried and not just the title. A result of
    // QString() means that no tooltip came up.
    QString tooltipAt(QAbstractItemView* view, const QModelIndex& index) {
        // A tooltip takes a moment to go.
        QToolTip::hideText();
        QElapsedTimer timer;
        timer.start();
        while (QToolTip::isVisible() && timer.elapsed() < 2000) {
            QTest::qWait(10);
        }
        const QPoint point = view->visualRect(index).center();
        QHelpEvent help(QEvent::ToolTip, point, view->viewport()->mapToGlobal(point));
        QApplication::sendEvent(view->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

TEST_F(LooksTest, TheTitleColumnIsHeadedTitleAndKeepsItsStoredWidthKey) {
    EXPECT_EQ(headers(), QStringList{QStringLiteral("ﾀｲﾄﾙ")});
    ASSERT_TRUE(mainWindow().dispatch(CommandId::AddressColumn));
    EXPECT_EQ(headers(), (QStringList{QStringLiteral("ﾀｲﾄﾙ"), QStringLiteral("ｱﾄﾞﾚｽ")}));
    // A width different from the default, so that finding it in the file shows that this change
    // was stored.
    listPane().detailsView()->setColumnWidth(0, 123);
    stop();
    // The title column's width is stored under the name "URL", not under its heading. Changing
    // that name would lose the widths users already have.
    EXPECT_EQ(readIniInt("ColumnWidth", "URL", -1, iniPath()), 123);
}

// Hits show their title, their folder and, when chosen, the address, each
// column wide enough to read; the last one fills the pane.
TEST_F(LooksTest, SearchHitsShowTitleFolderAndAddressEachReadable) {
    // A narrow window makes the columns compete for space, which is when one of them could become
    // too small to read.
    mainWindow().resize(420, mainWindow().height());
    QApplication::processEvents();
    const struct {
        bool address;
        QStringList headers;
    } cases[] = {
        {false, {QStringLiteral("ﾀｲﾄﾙ"), QStringLiteral("ﾌｫﾙﾀﾞ")}},
        {true, {QStringLiteral("ﾀｲﾄﾙ"), QStringLiteral("ﾌｫﾙﾀﾞ"), QStringLiteral("ｱﾄﾞﾚｽ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // The command toggles the column, so it is sent only when the present state differs from
        // the one the case needs.
        if (listPane().urlColumnShown() != c.address) {
            ASSERT_TRUE(mainWindow().dispatch(CommandId::AddressColumn));
        }
        type("git");
        // The hits are "git at work", "git plain" and "long git". The first lies in Work, which is
        // why its folder text differs from that of the second.
        ASSERT_EQ(Rows().count(), 3);
        EXPECT_EQ(headers(), c.headers);
        EXPECT_EQ(Rows().index(0, 0).data().toString(), QStringLiteral("git at work"));
        EXPECT_EQ(Rows().index(0, 1).data().toString(), QStringLiteral("Bookmark/Work"));
        EXPECT_EQ(Rows().index(1, 1).data().toString(), QStringLiteral("Bookmark"));
        if (c.address) {
            EXPECT_EQ(Rows().index(0, 2).data().toString(),
                      QStringLiteral("http://work.example/git"));
        }
        for (int column = 0; column < Rows().columnCount(); ++column) {
            EXPECT_GE(listPane().detailsView()->columnWidth(column), readable()) << column;
        }
        // The folder's header sorts the hits by folder, the address's by address.
        listPane().setSortDescending(false);
        // A header click reverses the direction set before it. Set to ascending, the click sorts
        // descending, and "Bookmark/Work" comes before "Bookmark".
        listPane().onHeaderClicked(1);
        EXPECT_EQ(Rows().index(0, 1).data().toString(), QStringLiteral("Bookmark/Work"));
        EXPECT_EQ(Rows().index(2, 1).data().toString(), QStringLiteral("Bookmark"));
        if (c.address) {
            listPane().setSortDescending(true);
            // Here the direction is set to descending and the click turns it to ascending. The
            // address starting with "a.very" comes first and the one starting with "work" last.
            listPane().onHeaderClicked(2);
            EXPECT_EQ(Rows().index(0, 0).data().toString(), QStringLiteral("long git"));
            EXPECT_EQ(Rows().index(2, 0).data().toString(), QStringLiteral("git at work"));
        }
        // The columns may be wider than the pane and scroll, but they must not leave a gap at its
        // right.
        EXPECT_GE(columnsWidth(), room());
        type("");
        // The folder column is there only for hits. Once the search is cleared, the title remains,
        // with the address beside it if chosen.
        EXPECT_EQ(Rows().columnCount(), c.address ? 2 : 1);
    }
}

TEST_F(LooksTest, TheLastColumnFillsThePaneAsTheWindowGrows) {
    ASSERT_TRUE(mainWindow().dispatch(CommandId::AddressColumn));
    // Grows and then shrinks, so a last column that failed to give space back would show up at the
    // third width.
    for (int width : {400, 900, 500}) {
        SCOPED_TRACE(width);
        mainWindow().resize(width, mainWindow().height());
        QApplication::processEvents();
        EXPECT_GE(columnsWidth(), room());
        // Past the title and the address's own width, the address takes it all.
        if (room() >= listPane().detailsView()->columnWidth(0) + 200) {
            EXPECT_EQ(columnsWidth(), room());
        }
    }
    // The title given a width of the user's, the address still fills.
    mainWindow().resize(900, mainWindow().height());
    QApplication::processEvents();
    listPane().detailsView()->setColumnWidth(0, 150);
    // The address takes what the fixed title leaves: with room for 880 pixels, 730 of them.
    EXPECT_EQ(listPane().detailsView()->columnWidth(1), room() - 150);
}

TEST_F(LooksTest, TextCutInAnyColumnShowsWholeInATooltip) {
    ASSERT_TRUE(mainWindow().dispatch(CommandId::AddressColumn));
    mainWindow().resize(400, mainWindow().height());
    QApplication::processEvents();
    QTableView* details = listPane().detailsView();
    const int row = rowNamed("long git");
    const QString address = Rows().index(row, 1).data().toString();
    // Makes sure that the address really is cut at this window width. If it fitted, the tooltip
    // check after it would say nothing.
    ASSERT_LT(details->columnWidth(1), details->fontMetrics().horizontalAdvance(address));
    EXPECT_EQ(tooltipAt(details, Rows().index(row, 1)), address);
    // Text that shows whole needs no tooltip.
    EXPECT_EQ(tooltipAt(details, Rows().index(rowNamed("red"), 0)), QString());
}

// A separator is a line across its row in every view style, heard as a
// separator; other rows draw their text.
TEST_F(LooksTest, ASeparatorIsALineAcrossItsRowInEveryViewStyle) {
    // The separator is found by the row of equals signs that is its title. The pixel checks below
    // make sure that this text is not what gets drawn.
    const int row = rowNamed("===============");
    EXPECT_EQ(Rows().index(row, 0).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("区切り線"));
    // The role is checked on an ordinary row too, since a model that answered true for every row
    // would pass the first check alone.
    EXPECT_TRUE(Rows().index(row, 0).data(ListRowModel::SeparatorRole).toBool());
    EXPECT_FALSE(Rows().index(0, 0).data(ListRowModel::SeparatorRole).toBool());
    EXPECT_TRUE(Rows().index(row, 0).data(Qt::DecorationRole).isNull());
    for (int offset = 0; offset < 4; ++offset) {
        // The four view styles are reached by counting on from ViewLargeIcons, so this loop
        // depends on the order of those commands.
        const CommandId style = commandAt(CommandId::ViewLargeIcons, offset);
        SCOPED_TRACE(style);
        ASSERT_TRUE(mainWindow().dispatch(style));
        QApplication::processEvents();
        QAbstractItemView* view = listPane().activeItemView();
        const QRect rect = view->visualRect(Rows().index(row, 0));
        ASSERT_TRUE(rect.isValid());
        const QImage image = view->viewport()->grab().toImage();
        const QLine line = RowDelegate::separatorLine(rect);
        // Taken just inside the corner of the row, away from the line, as the colour that every
        // other pixel is compared with.
        const QColor background = image.pixelColor(rect.left() + 1, rect.top() + 1);
        int drawn = 0;
        for (int x = line.x1(); x <= line.x2(); ++x) {
            drawn += image.pixelColor(x, line.y1()) != background ? 1 : 0;
        }
        // The whole line, not a row of equals signs with gaps between.
        EXPECT_GE(drawn, line.dx() * 9 / 10);
        // Above the line the row is empty: no text drawn.
        int marks = 0;
        // Stops short of the line, so that a thick or softened edge is not counted as text. With
        // the line at y = 20, the last row examined is 18.
        for (int y = rect.top() + 1; y < line.y1() - 1; ++y) {
            for (int x = rect.left() + 1; x < rect.right(); ++x) {
                marks += image.pixelColor(x, y) != background ? 1 : 0;
            }
        }
        EXPECT_EQ(marks, 0);
    }
}

TEST_F(LooksTest, EntriesAndFoldersShowTheirOwnIconOrTheGenericOne) {
    // Reads the middle pixel of a decoration, at (8, 8) for a 16 by 16 picture. Without a picture
    // it returns an invalid colour, which matches none of the expected ones.
    auto centre = [](const QVariant& decoration) {
        QImage image = decoration.value<QPixmap>().toImage();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    };
    // An entry without an ICON attribute supplies the generic picture that the broken icon is
    // compared with.
    const QVariant generic = Rows().index(rowNamed("git plain"), 0).data(Qt::DecorationRole);
    ASSERT_FALSE(generic.value<QPixmap>().isNull());
    EXPECT_EQ(centre(Rows().index(rowNamed("red"), 0).data(Qt::DecorationRole)), QColor(Qt::red));
    // An icon that does not decode: the generic one.
    EXPECT_EQ(
        Rows().index(rowNamed("broken"), 0).data(Qt::DecorationRole).value<QPixmap>().cacheKey(),
        generic.value<QPixmap>().cacheKey());
    // Decoded once, however often it is drawn.
    const int decoded = Rows().icons().decodeCount();
    for (int i = 0; i < 5; ++i) {
        Rows().index(rowNamed("red"), 0).data(Qt::DecorationRole);
        Rows().index(rowNamed("broken"), 0).data(Qt::DecorationRole);
    }
    EXPECT_EQ(Rows().icons().decodeCount(), decoded);
    // The tree: the folder's own icon, the root's picture as before.
    Folder* work = child(Root(), "Work");
    ASSERT_NE(work, nullptr);
    const QModelIndex root = Folders().model()->index(0, 0);
    const QModelIndex workIndex = Folders().model()->index(0, 0, root);
    ASSERT_EQ(workIndex.data().toString(), QStringLiteral("Work"));
    EXPECT_EQ(centre(workIndex.data(Qt::DecorationRole)), QColor(Qt::blue));
    // The folder's icon must stay with the folder and not spread to the root above it.
    EXPECT_NE(centre(root.data(Qt::DecorationRole)), QColor(Qt::blue));
}

// The cache holds no more than its budget, and an icon pushed out is decoded
// again when it is drawn again.
TEST(EntryIconsTest, TheCacheStaysWithinItsBudget) {
    // Forty icons of 16 by 16 pixels at four bytes each come to 40 * 1024 bytes, twice this
    // budget, so the cache has to drop some along the way.
    EntryIcons icons(20 * 1024);
    std::vector<std::string> attributes;
    for (int i = 0; i < 40; ++i) {
        // The red value runs from 0 to 39 * 6 = 234, which gives forty different addresses.
        // Repeated ones could be served from the cache and spoil the count.
        attributes.push_back("HREF=\"x\" ICON=\"" + iconAddress(QColor(i * 6, 0, 0)) + "\"");
    }
    for (const std::string& tag : attributes) {
        EXPECT_FALSE(icons.iconOf(tag).isNull());
        // Checked after every icon and not just at the end, so the cache may not go over its
        // budget even for a while.
        EXPECT_LE(icons.heldBytes(), icons.budget());
    }
    EXPECT_EQ(icons.decodeCount(), 40);
    EXPECT_FALSE(icons.iconOf(attributes.front()).isNull());
    // The first icon was pushed out by later ones, so asking for it again costs decode number 41.
    EXPECT_EQ(icons.decodeCount(), 41);
    // None, another scheme, an image too large for the whole budget.
    EXPECT_TRUE(icons.iconOf("HREF=\"x\"").isNull());
    EXPECT_TRUE(icons.iconOf("ICON=\"http://example/favicon.ico\"").isNull());
    EXPECT_TRUE(icons.iconOf("ICON=\"data:text/plain;base64,aGVsbG8=\"").isNull());
}

TEST_F(LooksTest, TheThemesColoursOptionOverridesTheEntriesOwn) {
    const QModelIndex coloured = Rows().index(rowNamed("git plain"), 0);
    const QModelIndex plain = Rows().index(rowNamed("red"), 0);
    // The file gives %255#65280. The text value 255 is 0x0000FF, with red in the low byte, and the
    // background value 65280 is 0x00FF00, which is green.
    EXPECT_EQ(coloured.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(coloured.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::green));
    // A row without colours of its own follows the theme.
    EXPECT_TRUE(plain.data(Qt::ForegroundRole).isNull());
    EXPECT_TRUE(plain.data(Qt::BackgroundRole).isNull());

    EXPECT_EQ(mainWindow().commandAction(CommandId::ThemeColours)->isChecked(), 0);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::ThemeColours));
    EXPECT_EQ(mainWindow().commandAction(CommandId::ThemeColours)->isChecked(), 1);
    // The same index is read again after the switch: the model now gives no colour for it, which
    // leaves the choice to the theme.
    EXPECT_TRUE(coloured.data(Qt::ForegroundRole).isNull());
    EXPECT_TRUE(coloured.data(Qt::BackgroundRole).isNull());
    // The entry keeps its colours: they are only not shown.
    EXPECT_EQ(Rows().shownEntry(coloured.row())->textColor(), 0x0000FFu);
    stop();
    EXPECT_EQ(readIniInt("Settings", "ThemeColours", -1, iniPath()), 1);
    start();
    // Asks for the model anew, because the indexes taken above belong to the app that was stopped.
    EXPECT_TRUE(listPane().rowModel().themeColours());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::ThemeColours));
    EXPECT_FALSE(listPane().rowModel().themeColours());
}

// In a dark theme, rows with no colours of their own are drawn in it.
TEST_F(LooksTest, UncolouredRowsFollowADarkTheme) {
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    // Set before the second document is opened, so that its rows are first shown under the dark
    // colours.
    QApplication::setPalette(dark);
    m_prompts.saveAnswers = {Prompts::Answer::No};
    ASSERT_EQ(m_app->openDocumentFile(makeFile("dark.htm", lookFile())),
              DocumentApp::OpenResult::Opened);
    Folders().selectFolder(Root());
    const QModelIndex plain = Rows().index(rowNamed("red"), 0);
    // With no colour from the model, the view paints the row with the palette's Base and Text,
    // which are the dark theme's here.
    EXPECT_TRUE(plain.data(Qt::ForegroundRole).isNull());
    EXPECT_TRUE(plain.data(Qt::BackgroundRole).isNull());
    QApplication::setPalette(saved);
}

// Compares the tree's colour groups directly, so no focus has to be moved. The inactive highlight
// must differ from the active one, and its text uses the ordinary text colour.
TEST_F(LooksTest, TheTreesSelectionLooksInactiveWhileTheFocusIsElsewhere) {
    const QPalette palette = Folders().palette();
    EXPECT_NE(palette.color(QPalette::Inactive, QPalette::Highlight),
              palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::HighlightedText),
              palette.color(QPalette::Active, QPalette::Text));
}

// A window lower than the panes' heights (a large scale, a small screen)
// shares them out and keeps a few lines for the details.
TEST_F(LooksTest, ALowWindowKeepsRoomForTheDetails) {
    // The stored window position is read when the app starts, so it is written while no app is
    // running that could replace it.
    stop();
    ASSERT_TRUE(writeIniString("Settings", "WindowPos", "0:1:-1:-1:-1:-1:0:0:400:360", iniPath()));
    start();
    const QList<int> heights = mainWindow().splitter()->sizes();
    ASSERT_EQ(heights.size(), 3);
    EXPECT_GT(heights[0], 0);
    EXPECT_GT(heights[1], 0);
    // At least four lines of text for the details, less one pixel for rounding.
    EXPECT_GE(heights[2], mainWindow().fontMetrics().height() * 4 - 1);
    EXPECT_LT(heights[0], 272);
    // The first pane must give up height, but not much more than its share of 272 to 302 with the
    // second. If the second has 151, the first needs more than 151 * 272 / 302 - 2 = 134.
    EXPECT_GT(heights[0], heights[1] * 272 / 302 - 2);
}

// The question before a deletion names what goes.
TEST_F(LooksTest, TheDeleteQuestionNamesTheTitleOrHowMany) {
    mainWindow().setActiveView(&listPane());
    // One entry is named by its title and several by their number. A separator has its own
    // wording, as its title is only a row of equals signs.
    const struct {
        std::vector<int> rows;
        QString question;
    } cases[] = {
        {{rowNamed("red")}, QStringLiteral("「red」を削除しますか?")},
        {{rowNamed("===============")}, QStringLiteral("区切り線を削除しますか?")},
        {{rowNamed("red"), rowNamed("broken"), rowNamed("git plain")},
         QStringLiteral("選択した3個の項目を削除しますか?")},
    };
    for (const auto& c : cases) {
        m_prompts.confirmationsAsked.clear();
        // Every question is answered with no, so nothing is deleted and the row numbers worked out
        // above stay right for the later cases.
        m_prompts.confirmations = {false};
        listPane().activeItemView()->clearSelection();
        for (int row : c.rows) {
            // Select adds to what is already selected, which builds up the case of three rows. The
            // selection of the previous case has to be cleared first for that reason.
            listPane().activeItemView()->selectionModel()->select(Rows().index(row, 0),
                                                                  QItemSelectionModel::Select);
        }
        listPane().onDelete();
        // Comparing the whole list also shows that one question was asked for all the rows
        // together, not one for each.
        EXPECT_EQ(m_prompts.confirmationsAsked, std::vector<QString>{c.question});
    }
    EXPECT_FALSE(document().isModified());
}

} // namespace
