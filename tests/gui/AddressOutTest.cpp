// Addresses leave the window as the detail pane shows them, and one that is
// no web or FTP address is opened only once the person says yes.

#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "framework/Shell.h"
#include "framework/TestSeams.h"
#include "list/BookmarkListPane.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <functional>

namespace {

using pinbox::test::AppFixture;

// Tests name these bookmarks by row, 0 to 6 from the top, so a new line belongs at the end. Rows 0
// to 2 are web and FTP addresses, rows 3 to 6 are the rest. The escaped ampersands and quotes show
// whether an address was decoded on its way out.
const char* const kFile = "<DL><p>\n"
                          "<DT><A HREF=\"https://example.com/?a=1&amp;b=0\">query</A>\n"
                          "<DT><A HREF=\"ftp://example.com/a&amp;b\">ftp</A>\n"
                          "<DT><A HREF=\"HTTP://example.com/caps\">caps</A>\n"
                          "<DT><A HREF=\"file:///etc/hosts\">file</A>\n"
                          "<DT><A HREF=\"javascript:alert(&quot;x&quot;)\">script</A>\n"
                          "<DT><A HREF=\"smb://server/share&amp;x\">smb</A>\n"
                          "<DT><A HREF=\"/home/u/notes.txt\">[notes.txt]</A>\n"
                          "</DL><p>\n";

class AddressOutTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        ASSERT_EQ(m_app->openDocumentFile(makeFile("out.htm", kFile)),
                  DocumentApp::OpenResult::Opened);
        // Each URL is kept as a string, so a test can compare what was opened, how often and in
        // which order.
        seams().openUrl = [this](const QUrl& url) { m_opened.push_back(url.toString()); };
    }
    void TearDown() override {
        // The openUrl function writes to m_opened, which is destroyed before the base destructor
        // stops the app and resets the seams. The dragLoop function refers to locals of a test
        // body that has already returned. Both must go here.
        seams().openUrl = nullptr;
        seams().dragLoop = nullptr;
    }

    QAbstractItemView* view() { return listPane().activeItemView(); }
    // The point is in viewport coordinates, which is what the mouse helpers expect.
    QPoint rowPoint(int row) { return view()->visualRect(view()->model()->index(row, 0)).center(); }
    void choose(int row) {
        view()->setFocus();
        view()->setCurrentIndex(view()->model()->index(row, 0));
    }
    // What the detail pane shows of the row's address, as the desktop gets it.
    QString Shown(int row) {
        // Reading the address makes the row current, so a caller has also moved the selection.
        choose(row);
        return shellUrlFor(detail().urlBox()->text().toStdString()).toString();
    }
    void mouse(QEvent::Type type, const QPoint& point, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
        // The first button is the one that changed, the second set is what is held down. A move
        // therefore passes NoButton with the left button held.
        QMouseEvent event(type, point, view()->viewport()->mapToGlobal(point), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &event);
    }

    std::vector<QString> m_opened;
};

// Enter and a double click hand the desktop the decoded address of a web or
// FTP bookmark, without a question.
TEST_F(AddressOutTest, WebAndFtpAddressesOpenDecodedWithoutAQuestion) {
    const std::vector<std::function<void(int)>> ways = {
        [this](int row) {
            choose(row);
            QTest::keyClick(view(), Qt::Key_Return);
        },
        [this](int row) {
            // The double click finds its row by position and needs no choose() before it.
            QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, rowPoint(row));
        },
    };
    for (std::size_t way = 0; way < ways.size(); ++way) {
        SCOPED_TRACE(way);
        for (int row : {0, 1, 2}) {
            m_opened.clear();
            const QString shown = Shown(row);
            ways[way](row);
            // Comparing the whole list also fails when an address is opened twice.
            EXPECT_EQ(m_opened, std::vector<QString>{shown}) << row;
        }
    }
    EXPECT_EQ(m_opened.back(), QStringLiteral("http://example.com/caps"));
    EXPECT_TRUE(m_prompts.confirmationsAsked.empty());
    m_opened.clear();
    choose(0);
    QTest::keyClick(view(), Qt::Key_Return);
    // A literal is used here because the loop's expected value comes from shellUrlFor() itself.
    // The &amp; of the file must have become a plain &.
    EXPECT_EQ(m_opened, std::vector<QString>{QStringLiteral("https://example.com/?a=1&b=0")});
}

// Any other scheme, and a path, is named in a question first; only a yes
// opens it.
TEST_F(AddressOutTest, OtherAddressesAreOpenedOnlyAfterAYes) {
    struct Case {
        int row;
        // Text the question must contain, in its decoded form: row 4 is stored with &quot; and
        // named with real quotes.
        const char* named;
    };
    for (Case c : {Case{3, "file:///etc/hosts"}, Case{4, "javascript:alert(\"x\")"},
                   Case{5, "smb://server/share&x"}, Case{6, "/home/u/notes.txt"}}) {
        SCOPED_TRACE(c.named);
        for (bool yes : {false, true}) {
            m_opened.clear();
            m_prompts.confirmationsAsked.clear();
            // One answer is queued for one question. A second question would be answered yes by
            // default, so the count below is what catches it.
            m_prompts.confirmations = {yes};
            const QString shown = Shown(c.row);
            QTest::keyClick(view(), Qt::Key_Return);
            ASSERT_EQ(m_prompts.confirmationsAsked.size(), 1U);
            EXPECT_TRUE(m_prompts.confirmationsAsked[0].contains(QString::fromUtf8(c.named)))
                << m_prompts.confirmationsAsked[0].toStdString();
            // After a no the list must stay empty; after a yes it holds the shown address once.
            EXPECT_EQ(m_opened, yes ? std::vector<QString>{shown} : std::vector<QString>{});
        }
    }
}

// Rows dragged out offer the addresses other programs read, decoded; the
// clipboard's formats too.
TEST_F(AddressOutTest, ADragOutAndTheClipboardOfferDecodedAddresses) {
    QByteArray uris;
    QString text;
    QString mozUrl;
    choose(0);
    // The data is copied out during the call, as the drag's mime data need not outlive it.
    // IgnoreAction reports that nothing was dropped.
    seams().dragLoop = [&](QDrag& drag, Qt::DropActions) {
        uris = drag.mimeData()->data(QStringLiteral("text/uri-list"));
        text = drag.mimeData()->text();
        QByteArray pairs = drag.mimeData()->data(QStringLiteral("text/x-moz-url"));
        // The format is UTF-16, so the byte count is halved to get the number of code units.
        mozUrl = QString::fromUtf16(reinterpret_cast<const char16_t*>(pairs.constData()),
                                    pairs.size() / 2);
        return Qt::IgnoreAction;
    };
    const QPoint point = rowPoint(0);
    mouse(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    // A Qt item view needs one move to enter its dragging state and another, beyond the start
    // distance, to begin the drag. The second ends 31 pixels from the press, counted across and
    // down, against a default of 10.
    mouse(QEvent::MouseMove, point + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, point + QPoint(1, 30), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, point + QPoint(1, 30), Qt::LeftButton, Qt::NoButton);
    // Each format has its own ending: CRLF in the URI list, a single newline in the text, and the
    // title after a newline in the Mozilla format.
    EXPECT_EQ(uris, QByteArray("https://example.com/?a=1&b=0\r\n"));
    EXPECT_EQ(text, QStringLiteral("https://example.com/?a=1&b=0\n"));
    EXPECT_EQ(mozUrl, QStringLiteral("https://example.com/?a=1&b=0\nquery"));

    mainWindow().setActiveView(&listPane());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Copy));
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    // The clipboard owns clip, so it is read before CopyAddress replaces the contents. uris and
    // text still hold the drag's data, which a copy must match.
    EXPECT_EQ(clip->data(QStringLiteral("text/uri-list")), uris);
    EXPECT_EQ(clip->text(), text);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::CopyAddress));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.com/?a=1&b=0"));
    // The clipboard is shared by the whole process, so nothing is left for the next test.
    QGuiApplication::clipboard()->clear();
}

} // namespace
