/*
 * Runs the application inside a test, with its directories redirected and its dialogs answered
 * from queues. The constructor saves the environment and working directory, points both at the
 * fixture's own directories and installs the scripted prompts; the destructor undoes this in
 * reverse. Between them start() builds the app, and the accessors reach its window, document and
 * panes through m_app, so they may be used only while an app is running. Prompts record what was
 * asked and take the front answer of a queue, so a test fills the queues before it acts.
 */
#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "diag/DebugLog.h"
#include "document/BookmarkDocument.h"
#include "folders/FolderPane.h"
#include "framework/TestSeams.h"
#include "list/BookmarkListPane.h"
#include "model/Entry.h"
#include "window/BrowserPageFetch.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"
#include "window/SettingsLocation.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <unistd.h>

namespace pinbox::test {

Prompts::Answer ScriptedPrompts::askSaveChanges(QWidget*, const QString& documentName) {
    asked.push_back(documentName);
    if (saveAnswers.empty()) {
        ADD_FAILURE() << "unexpected save prompt for " << documentName.toStdString();
        // The failure is reported without stopping the test, so an answer is still needed.
        return Answer::Cancel;
    }
    Answer answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

QString ScriptedPrompts::askOpenFileName(QWidget*, const QString&) {
    if (fileNames.empty()) {
        // With no name queued the dialog counts as cancelled.
        return {};
    }
    QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

QString ScriptedPrompts::askSaveFileName(QWidget*, const QString&, const QString&, const QString&) {
    // Open and save dialogs draw on the same queue, so names are queued in the order the dialogs
    // appear.
    return askOpenFileName(nullptr, {});
}

void ScriptedPrompts::showError(QWidget*, const QString& text) {
    errors.push_back(text);
}

bool ScriptedPrompts::askYesNo(QWidget*, const QString& text) {
    confirmationsAsked.push_back(text);
    if (confirmations.empty()) {
        // Unlike a save prompt, a question nobody planned for is answered yes without a failure. A
        // test that cares must look at confirmationsAsked.
        return true;
    }
    bool answer = confirmations.front();
    confirmations.pop_front();
    return answer;
}

int ScriptedPrompts::askItem(QWidget*, const QString& text, const QStringList& offered) {
    // The offered items are recorded below the question, one to a line: "Pick" with A and B
    // becomes "Pick\nA\nB".
    confirmationsAsked.push_back(text + u'\n' + offered.join(u'\n'));
    if (choices.empty()) {
        return -1;
    }
    int answer = choices.front();
    choices.pop_front();
    return answer;
}

// Takes its answers from the same queue as askItem(), but records the question in a list of its
// own and leaves out the offered items. An empty queue gives -1.
int ScriptedPrompts::askChoice(QWidget*, const QString& text, const QStringList&) {
    choicesAsked.push_back(text);
    if (choices.empty()) {
        return -1;
    }
    int answer = choices.front();
    choices.pop_front();
    return answer;
}

std::optional<QColor> ScriptedPrompts::askColor(QWidget*, const QColor& initial) {
    colorsOffered.push_back(initial);
    if (colors.empty()) {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::nullopt;
    }
    std::optional<QColor> answer = colors.front();
    colors.pop_front();
    return answer;
}

// Three ways to leave an in-place editor. The last field is true only where the typed text is to
// be kept.
std::vector<EditorAnswer> editorAnswers(const QString& typed) {
    return {
        {"named",
         [typed](QLineEdit& editor) {
             // setText() replaces the default name as a whole, where typed keys would depend on
             // what is selected.
             editor.setText(typed);
             QTest::keyClick(&editor, Qt::Key_Return);
         },
         true},
        {"Escape keeps the default",
         [](QLineEdit& editor) { QTest::keyClick(&editor, Qt::Key_Escape); }, false},
        {"Enter on the default changes nothing",
         [](QLineEdit& editor) { QTest::keyClick(&editor, Qt::Key_Return); }, false},
    };
}

AppFixture::AppFixture() {
    // Given a null buffer, getcwd allocates one of the right size, which the caller must free.
    char* cwd = ::getcwd(nullptr, 0);
    m_savedDirectory = cwd;
    std::free(cwd);
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        // An unset variable is saved as an empty string, so the two can't be told apart later.
        return value != nullptr ? std::string(value) : std::string();
    };
    m_savedConfig = saved("XDG_CONFIG_HOME");
    m_savedState = saved("XDG_STATE_HOME");
    m_savedSettings = saved(kSettingsVariable);
    ::setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1);
    ::setenv("XDG_STATE_HOME", m_state.path().c_str(), 1);
    ::unsetenv(kSettingsVariable);
    std::filesystem::create_directories(m_config / "Pinbox");
    // Relative paths used by the app now resolve inside m_start.
    EXPECT_EQ(::chdir(m_start.path().c_str()), 0);
    seams().prompts = &m_prompts;
}

AppFixture::~AppFixture() {
    if (m_logging) {
        TempDir empty;
        int off = 0;
        // Initialises the log again from a directory that has no DEBUG.INI, to undo
        // startDebugLog().
        debugInitInDirectory(empty.path(), "Pinbox", &off);
    }
    // The app is stopped while the seams still lead to m_prompts, so a prompt raised on the way
    // out is still scripted.
    stop();
    seams() = TestSeams{};
    ::setenv("XDG_CONFIG_HOME", m_savedConfig.c_str(), 1);
    ::setenv("XDG_STATE_HOME", m_savedState.c_str(), 1);
    // An empty value means the variable was not set, so it is removed again.
    if (m_savedSettings.empty()) {
        ::unsetenv(kSettingsVariable);
    } else {
        ::setenv(kSettingsVariable, m_savedSettings.c_str(), 1);
    }
    // Leaves m_start before that member is destroyed.
    EXPECT_EQ(::chdir(m_savedDirectory.c_str()), 0);
}

PinboxApp& AppFixture::start(const QStringList& arguments, const std::string& settingsFile) {
    // A second start() restarts the app: the old one is gone before the new one exists, while the
    // files in the fixture's directories remain.
    stop();
    m_app = std::make_unique<PinboxApp>(settingsFile);
    EXPECT_TRUE(m_app->initInstance(arguments));
    QApplication::processEvents();
    return *m_app;
}

MainWindow& AppFixture::mainWindow() const {
    return *m_app->mainFrame();
}

BookmarkDocument& AppFixture::document() const {
    return *m_app->document();
}

FolderPane& AppFixture::Folders() const {
    return *mainWindow().folderPane();
}

FolderTree& AppFixture::tree() const {
    return document().tree();
}

Folder* AppFixture::Root() const {
    return document().rootFolder();
}

// Looks at direct children only and returns the first match, or null. A nested folder takes nested
// calls, as in child(child(Root(), "Folder"), "Inner").
Folder* AppFixture::child(Folder* parent, const std::string& name) const {
    for (Folder* item = tree().firstChild(parent); item != nullptr;
         item = tree().nextSibling(item)) {
        if (tree().nameOf(item) == name) {
            return item;
        }
    }
    return nullptr;
}

BookmarkListPane& AppFixture::listPane() const {
    return *mainWindow().listPane();
}

DetailPane& AppFixture::detail() const {
    return *mainWindow().detailPane();
}

QString AppFixture::caption() const {
    return mainWindow().windowTitle();
}

std::vector<std::string> AppFixture::debugLogLines(const TempDir& directory) {
    std::vector<std::string> lines;
    const std::string log = readFile(directory / "Pinbox.LOG");
    // Only the text after the time is kept: "12:34:56> opened\n" yields "opened". A last line
    // without its newline is not matched.
    const std::regex line(R"((\d\d:\d\d:\d\d)> ([^\n]*)\n)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it) {
        lines.push_back((*it)[2]);
    }
    return lines;
}

std::vector<std::string> AppFixture::listTitles() const {
    std::vector<std::string> titles;
    for (int row = 0; row < listPane().itemCount(); ++row) {
        titles.push_back(listPane().itemData(row)->title());
    }
    return titles;
}

void AppFixture::select(std::initializer_list<int> rows) const {
    QAbstractItemView* view = listPane().activeItemView();
    view->selectionModel()->clearSelection();
    for (int row : rows) {
        // Select without Clear adds each row to those before it, and the last row given ends up
        // current. An empty list just clears the selection.
        view->selectionModel()->setCurrentIndex(
            view->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Searches the menu's own actions, not those of its submenus, and returns null when none matches.
QAction* AppFixture::actionOf(const QMenu& menu, CommandId id) {
    for (QAction* action : menu.actions()) {
        if (CommandActions::commandOf(action) == id) {
            return action;
        }
    }
    return nullptr;
}

std::vector<int> AppFixture::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : listPane().activeItemView()->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // Qt promises no order for selectedRows(), so the rows are sorted for comparison.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Needs a running app, as it sets the level there too. DEBUG.INI has to be written before the log
// is initialised from it.
void AppFixture::startDebugLog(const TempDir& directory) {
    writeFile(directory / "DEBUG.INI", "[Pinbox]\nDebugLevel=1\n");
    int level = 0;
    debugInitInDirectory(directory.path(), "Pinbox", &level);
    ASSERT_EQ(level, 1);
    m_app->m_debugLevel = level;
    // Tells the destructor to turn the log off again.
    m_logging = true;
}

bool AppFixture::close() {
    // False means the window refused to close, for instance after a Cancel. The app object lives
    // on until stop().
    bool closed = m_app->mainFrame()->close();
    QApplication::processEvents();
    return closed;
}

void AppFixture::stop() {
    if (m_app != nullptr) {
        m_app.reset();
        QApplication::processEvents();
    }
}

bool AppFixture::waitForBrowserPage() const {
    const BrowserPageFetch* fetch = mainWindow().browserPageFetch();
    QDeadlineTimer deadline(10000);
    // Events are processed while waiting so the fetch can finish. After ten seconds the wait ends
    // and the result is false if the fetch is still busy.
    while (fetch->busy() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return !fetch->busy();
}

// The file lands in the working directory of the test, so the app can also reach it by its bare
// name.
std::string AppFixture::makeFile(const std::string& name, const std::string& bytes) const {
    std::string path = m_start / name;
    writeFile(path, bytes);
    return path;
}

std::string AppFixture::corpus(const std::string& name) {
    // This is the path of the corpus file itself, not of a copy, so a test that writes to it
    // changes it for others.
    return std::string(PINBOX_CORPUS_DIR) + "/" + name;
}

} // namespace pinbox::test
