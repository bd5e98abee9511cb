/*
 * Runs the version dialog in a real modal loop and checks its texts, colours, clicks, keys and
 * result. A test queues its checks with whileModal and then calls doModal, which blocks until the
 * dialog ends; the queued checks run inside that loop, so the order of the two calls must stay.
 * The fixture replaces the process-wide seams for opening addresses and for the locale, and puts
 * them back afterwards. The formatting, locale and link buffer tests need no loop and call the
 * dialog's functions directly. The last test starts the whole application and reaches the dialog
 * through its About command.
 */
#include "AppFixture.h"

#include "document/CommandIds.h"
#include "document/Resource.h"
#include "framework/Shell.h"
#include "framework/TestSeams.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"
#include "window/VersionDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace {

using Language = VersionDialog::Language;

// A locale of the language, for the dialogs to take.
QLocale localeOf(Language language) {
    return QLocale(language == Language::Japanese ? QLocale::Japanese : QLocale::English);
}

// The open version dialog, or null.
VersionDialog* openDialog() {
    // A dialog that is built but not yet shown, or closed but still alive on a test's stack, is
    // also in this list, hence the test for visibility.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = dynamic_cast<VersionDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Runs `inspect` on the dialog once the modal loop has it up, then closes it
// if it is still open, so that a failing test cannot hang.
void whileModal(std::function<void(VersionDialog&)> inspect) {
    // A zero timer fires only once an event loop runs, so this must be called before doModal. The
    // function is copied into the lambda because the parameter is gone by then. What `inspect`
    // captures by reference stays valid, as the caller is still blocked in the modal call.
    QTimer::singleShot(0, [inspect] {
        VersionDialog* dialog = openDialog();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no version dialog is open";
            return;
        }
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        inspect(*dialog);
        // An ASSERT inside `inspect` returns from that function only, so control still comes here
        // and ends the loop. A test that has already closed the dialog skips this.
        if (dialog->isVisible()) {
            dialog->done(0);
        }
    });
}

// Gives null, with a failure recorded, when the id is unknown or belongs to another kind of
// widget. The failure does not stop the test, so callers assert the pointer before they use it.
QLabel* label(VersionDialog& dialog, int id) {
    auto* label = qobject_cast<QLabel*>(dialog.dlgItem(id));
    EXPECT_NE(label, nullptr) << id;
    return label;
}

// The widget that a key press reaches.
QWidget* keyTarget(VersionDialog& dialog) {
    // QTest sends a key straight to the widget it is given. With no focus widget the dialog itself
    // takes it. Ask again for each key, since the focus can move in between.
    return dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
}

class VersionDialogTest : public testing::Test {
protected:
    VersionDialogTest() {
        // The hook captures the fixture, so it must not outlive it; the destructor clears it.
        // Addresses are recorded here instead of being handed to the desktop.
        seams().openUrl = [this](const QUrl& url) { m_opened.push_back(url.toString()); };
    }
    ~VersionDialogTest() override {
        seams().openUrl = nullptr;
        // Tests that switch the language leave their locale set; dropping it here keeps it from
        // leaking into the next test.
        seams().locale.reset();
    }

    // The opened addresses in the order of the clicks; still empty means that nothing was opened.
    std::vector<QString> m_opened;
};

TEST_F(VersionDialogTest, ShowsTheBuildsVersionAndTheRunningSystemModally) {
    utsname name{};
    ASSERT_EQ(::uname(&name), 0);
    const QString system = QStringLiteral("Linux ") + QString::fromUtf8(name.release);
    // The machine name and the count of processors online: x86_64 with 8 of them gives "x86_64 *
    // 8".
    const QString processor = QString::fromUtf8(name.machine) + QStringLiteral(" * ") +
                              QString::number(::sysconf(_SC_NPROCESSORS_ONLN));
    // The project's version with its second dot made a dash: 1.0.0.0 reads
    // 1.0-0.0.
    QString version = QStringLiteral(PINBOX_PROJECT_VERSION);
    version[version.indexOf(u'.', version.indexOf(u'.') + 1)] = u'-';

    VersionLinkDialog dialog;
    dialog.setLinkText("https://example.net/pinbox");
    bool inspected = false;
    whileModal([&](VersionDialog& open) {
        // If the loop never ran the checks, none of them could fail. This flag, tested after
        // doModal, makes that case visible.
        inspected = true;
        EXPECT_EQ(&open, &dialog);
        EXPECT_TRUE(open.isModal());
        EXPECT_EQ(open.dlgItemText(IDC_VERSION_PRODUCT), QStringLiteral("Pinbox"));
        EXPECT_EQ(open.dlgItemText(IDC_VERSION_NUMBER), version);
        EXPECT_EQ(open.dlgItemText(IDC_VERSION_COPYRIGHT),
                  QStringLiteral(PINBOX_COMPANY ", " PINBOX_COPYRIGHT));
        EXPECT_EQ(open.dlgItemText(IDC_VERSION_SYSTEM), system);
        EXPECT_EQ(open.dlgItemText(IDC_VERSION_PROCESSOR), processor);
        EXPECT_EQ(open.dlgItemText(IDC_VERSION_LINK), QStringLiteral("https://example.net/pinbox"));
        QLabel* icon = label(open, IDC_VERSION_ICON);
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull());
        EXPECT_TRUE(open.isVisible());
    });
    // The helper ends the dialog with done(0), yet 1 is expected: the result does not carry the
    // code given to done.
    EXPECT_EQ(dialog.doModal(nullptr), 1);
    EXPECT_TRUE(inspected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(VersionDialogTest, FormatsTheFourNumbersOfAVersion) {
    struct Case {
        std::array<int, 4> version;
        const char* text;
    };
    // The dash stands between the second and the third number. Large numbers are written without
    // padding or digit grouping, as 4000 and 65535 show.
    const Case cases[] = {
        {{2, 3, 5, 1}, "2.3-5.1"},
        {{1, 0, 0, 0}, "1.0-0.0"},
        {{10, 20, 300, 4000}, "10.20-300.4000"},
        {{0, 0, 0, 65535}, "0.0-0.65535"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionDialog::formatVersion(c.version), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST_F(VersionDialogTest, SpeaksJapaneseOnlyToAJapaneseLocale) {
    struct Case {
        QLocale locale;
        Language language;
    };
    // Territory plays no part for Japanese, and every other language tried here, the C locale
    // included, falls back to English.
    const Case cases[] = {
        {QLocale(QStringLiteral("ja_JP")), Language::Japanese},
        {QLocale(QLocale::Japanese), Language::Japanese},
        {QLocale(QStringLiteral("en_US")), Language::English},
        {QLocale(QStringLiteral("de_DE")), Language::English},
        {QLocale(QStringLiteral("zh_CN")), Language::English},
        {QLocale::c(), Language::English},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionDialog::languageOf(c.locale), c.language) << c.locale.name().toStdString();
    }
    seams().locale.reset();
    // Without a locale of its own, the dialog speaks the window's language.
    EXPECT_EQ(VersionDialog::currentLanguage(), VersionDialog::Language::Japanese);
}

TEST_F(VersionDialogTest, TitleLabelsAndButtonFollowTheLanguage) {
    struct Case {
        Language language;
        const char* title;
        const char* systemLabel;
        const char* processorLabel;
        // The OK button has a different id in each language. `button` is the one that must exist
        // and `noButton` the other language's, which must be absent.
        int button;
        int noButton;
    };
    const Case cases[] = {
        {Language::Japanese, "ﾊﾞｰｼﾞｮﾝ情報", "ＯＳのバージョン", "プロセッサ", IDC_VERSION_OK,
         IDC_VERSION_CANCEL},
        {Language::English, "Version Information", "OS Version", "CPU", IDC_VERSION_CANCEL,
         IDC_VERSION_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Set before the dialog is built, so that the language is settled whenever the dialog
        // reads it.
        seams().locale = localeOf(c.language);
        VersionLinkDialog dialog;
        whileModal([&](VersionDialog& open) {
            EXPECT_EQ(open.language(), c.language);
            EXPECT_EQ(open.windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(open.dlgItemText(IDC_VERSION_SYSTEM_LABEL), QString::fromUtf8(c.systemLabel));
            EXPECT_EQ(open.dlgItemText(IDC_VERSION_PROCESSOR_LABEL),
                      QString::fromUtf8(c.processorLabel));
            auto* button = qobject_cast<QPushButton*>(open.dlgItem(c.button));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QStringLiteral("&OK"));
            EXPECT_TRUE(button->isDefault());
            // An id that the current language's layout lacks gives null, not a hidden button.
            EXPECT_EQ(open.dlgItem(c.noButton), nullptr);
            // The filled texts do not depend on the language.
            EXPECT_EQ(open.dlgItemText(IDC_VERSION_PRODUCT), QStringLiteral("Pinbox"));
        });
        dialog.doModal(nullptr);
    }
}

TEST_F(VersionDialogTest, TheLinkIsBlueUnderlinedUnderAHandAndOpensItsText) {
    // Markup in the address is shown and opened as it is.
    const char* address = "https://example.net/a?b=<i>1</i>&c=2";
    VersionLinkDialog dialog;
    dialog.setLinkText(address);
    whileModal([&](VersionDialog& open) {
        QLabel* link = label(open, IDC_VERSION_LINK);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(link->text(), QString::fromUtf8(address));
        // Drawn whole, tags and all.
        EXPECT_GE(link->sizeHint().width(),
                  QFontMetrics(link->font()).horizontalAdvance(link->text()));
        // The palette only says which colour is set; rendering the label proves that it is
        // painted. One pixel of pure blue is enough, and both loops stop at it.
        const QImage drawn = link->grab().toImage();
        bool blue = false;
        for (int y = 0; y < drawn.height() && !blue; ++y) {
            for (int x = 0; x < drawn.width() && !blue; ++x) {
                blue = drawn.pixelColor(x, y) == QColor(0, 0, 255);
            }
        }
        EXPECT_TRUE(blue);

        // Other controls neither open the link nor close the dialog.
        for (int id : {IDC_VERSION_ICON, IDC_VERSION_PRODUCT, IDC_VERSION_SYSTEM,
                       IDC_VERSION_PROCESSOR_LABEL}) {
            QTest::mouseClick(open.dlgItem(id), Qt::LeftButton);
        }
        EXPECT_TRUE(m_opened.empty());
        EXPECT_TRUE(open.isVisible());

        QTest::mouseClick(link, Qt::LeftButton);
        // The expected value goes through shellUrlFor too, so the comparison holds however the
        // brackets are encoded in the address.
        EXPECT_EQ(m_opened, std::vector<QString>{shellUrlFor(address).toString()});
        EXPECT_TRUE(open.isVisible());
        // A right click is not a click on the link.
        QTest::mouseClick(link, Qt::RightButton);
        EXPECT_EQ(m_opened.size(), 1u);
    });
    dialog.doModal(nullptr);
}

TEST_F(VersionDialogTest, EnterEscapeOkAndTheWindowsCloseEndIt) {
    struct Case {
        const char* what;
        std::function<void(VersionDialog&)> act;
    };
    const Case cases[] = {
        {"Return", [](VersionDialog& d) { QTest::keyClick(keyTarget(d), Qt::Key_Return); }},
        {"Enter", [](VersionDialog& d) { QTest::keyClick(keyTarget(d), Qt::Key_Enter); }},
        {"Escape", [](VersionDialog& d) { QTest::keyClick(keyTarget(d), Qt::Key_Escape); }},
        {"OK button",
         [](VersionDialog& d) {
             // Picks the id that carries OK in this language, the same pairing as in the title
             // test.
             int id = d.language() == Language::Japanese ? IDC_VERSION_OK : IDC_VERSION_CANCEL;
             QTest::mouseClick(d.dlgItem(id), Qt::LeftButton);
         }},
        {"window close", [](VersionDialog& d) { d.close(); }},
    };
    for (Language language : {Language::Japanese, Language::English}) {
        seams().locale = localeOf(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (language == Language::Japanese ? " (Japanese)" : " (English)"));
            // Each case ends its dialog, so the next one needs a new one.
            VersionLinkDialog dialog;
            bool closed = false;
            whileModal([&](VersionDialog& open) {
                c.act(open);
                // Read right after the action and before whileModal closes what is left open;
                // otherwise that closing would hide an action that did nothing.
                closed = !open.isVisible();
            });
            // Escape and the window's close give 1 as well, although QDialog counts those as a
            // rejection, whose code is 0.
            EXPECT_EQ(dialog.doModal(nullptr), 1);
            EXPECT_TRUE(closed);
        }
    }
}

TEST_F(VersionDialogTest, TheBaseDialogFillsTheLinkButLeavesClicksAndKeysAlone) {
    // The base class on purpose: the link's look and text come from it, while the reactions to
    // clicks and keys belong to VersionLinkDialog.
    VersionDialog dialog;
    dialog.setLinkText("https://example.net/");
    whileModal([&](VersionDialog& open) {
        QLabel* link = label(open, IDC_VERSION_LINK);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->text(), QStringLiteral("https://example.net/"));
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(link->font().underline());
        QTest::mouseClick(link, Qt::LeftButton);
        QTest::keyClick(keyTarget(open), Qt::Key_Escape);
        QTest::keyClick(keyTarget(open), Qt::Key_Return);
        open.close();
        // Click, Escape, Return and close have all been tried by now and the dialog still stands.
        // Only the done(0) in whileModal ends this loop.
        EXPECT_TRUE(open.isVisible());
        EXPECT_TRUE(m_opened.empty());
    });
    EXPECT_EQ(dialog.doModal(nullptr), 1);
}

TEST_F(VersionDialogTest, SetLinkTextCountsTheBytesCopiedWithTheirNul) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t copied;
        std::string kept;
    };
    const std::string e = "\xC3\xA9"; // two bytes
    // The buffer holds 1024 bytes with the NUL, so 1023 bytes of text fit. In the last case 1022 +
    // 2 bytes are one too many; cutting at 1023 would split the é, so it is dropped whole and 1022
    // + 1 = 1023 is returned.
    const Case cases[] = {
        {"empty", "", 1, ""},
        {"an address", "http://a/", 10, "http://a/"},
        {"multi-byte text", "https://例.jp/", 16, "https://例.jp/"},
        {"the longest that fits", std::string(1023, 'a'), 1024, std::string(1023, 'a')},
        {"too long: cut", std::string(2000, 'a'), 1024, std::string(1023, 'a')},
        {"a cut keeps characters whole", std::string(1022, 'a') + e, 1023, std::string(1022, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VersionLinkDialog dialog;
        EXPECT_EQ(dialog.setLinkText(c.text.c_str()), c.copied);
        EXPECT_EQ(std::string(dialog.linkText()), c.kept);
    }
}

class VersionDialogAboutTest : public pinbox::test::AppFixture {};

TEST_F(VersionDialogAboutTest, ShowsTheLinkDialogOverTheMainWindowWithTheHomePage) {
    PinboxApp& app = start();
    bool inspected = false;
    // Queued before the command is dispatched, because the command does not return until the
    // dialog has closed.
    whileModal([&](VersionDialog& open) {
        inspected = true;
        // The base dialog would ignore the Escape below, so the command has to show the derived
        // one.
        EXPECT_NE(dynamic_cast<VersionLinkDialog*>(&open), nullptr);
        EXPECT_EQ(open.parentWidget(), app.mainFrame());
        EXPECT_EQ(open.dlgItemText(IDC_VERSION_LINK), QStringLiteral(PINBOX_HOME_PAGE));
        QTest::keyClick(keyTarget(open), Qt::Key_Escape);
        EXPECT_FALSE(open.isVisible());
    });
    EXPECT_TRUE(app.mainFrame()->dispatch(CommandId::About));
    EXPECT_TRUE(inspected);
    // The dialog lived only as long as the command.
    for (QWidget* widget : QApplication::allWidgets()) {
        // Hidden widgets are listed too, so a dialog that was closed but not destroyed would be
        // found here.
        EXPECT_EQ(dynamic_cast<VersionDialog*>(widget), nullptr);
    }
}

} // namespace
