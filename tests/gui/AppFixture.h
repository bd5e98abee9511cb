#pragma once

#include "../core/TestFiles.h"
#include "document/CommandIds.h"

#include "framework/Prompts.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class BookmarkListPane;
class DetailPane;
class FolderPane;
class MainWindow;
class PinboxApp;
class BookmarkDocument;
class Folder;
class FolderTree;
class QAction;
class QLineEdit;
class QMenu;

// A command as a test's message names it.
inline std::ostream& operator<<(std::ostream& out, CommandId id) {
    return out << "command " << static_cast<int>(id);
}

namespace pinbox::test {

// Answers the program's questions from a script and records what it said.
class ScriptedPrompts : public Prompts {
public:
    std::deque<Answer> saveAnswers;
    std::deque<QString> fileNames;
    std::deque<std::optional<QColor>> colors; // answers of the colour dialog
    std::vector<QColor> colorsOffered;        // what it started from
    std::vector<QString> asked;               // documents the save prompt named
    std::vector<QString> errors;              // texts of the error messages
    std::vector<QString> messages;            // texts of the messages that only tell
    std::deque<int> choices;                  // answers of a choice; cancelled when none are left
    int beeps = 0;
    std::deque<bool> confirmations; // answers before a deletion; yes when none are left
    std::vector<QString> confirmationsAsked;
    std::vector<QString> choicesAsked;

    Answer askSaveChanges(QWidget*, const QString& documentName) override;
    QString askOpenFileName(QWidget*, const QString&) override;
    QString askSaveFileName(QWidget*, const QString&, const QString&, const QString&) override;
    void showError(QWidget*, const QString& text) override;
    bool askYesNo(QWidget*, const QString& text) override;
    void showMessage(QWidget*, const QString& text) override { messages.push_back(text); }
    int askChoice(QWidget*, const QString& text, const QStringList& offered) override;
    int askItem(QWidget*, const QString& text, const QStringList& offered) override;
    std::optional<QColor> askColor(QWidget*, const QColor& initial) override;
    void beep() override { ++beeps; }
};

// The ways a person answers a title editor opened for a new item: a name
// typed and Enter (the title becomes `typed`, a second command), Escape, or
// Enter on the default (the default stays, no second command).
struct EditorAnswer {
    const char* name;
    std::function<void(QLineEdit&)> answer;
    bool named;
};
std::vector<EditorAnswer> editorAnswers(const QString& typed);

// The real application started in a temporary start directory, with its own
// configuration and state directories; the prompts answer from a script.
class AppFixture : public testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    // Starts the application (again), with `arguments` as its command line
    // and `settingsFile` as --settings names one.
    PinboxApp& start(const QStringList& arguments = {}, const std::string& settingsFile = {});
    // Closes the window as a person would; false when the close was refused.
    bool close();
    void stop();

    // The settings file the application uses, in its configuration directory.
    std::string iniPath() const { return m_config / "Pinbox/Pinbox.ini"; }
    // The running application's window, document and panes.
    MainWindow& mainWindow() const;
    BookmarkDocument& document() const;
    FolderPane& Folders() const;
    BookmarkListPane& listPane() const;
    DetailPane& detail() const;
    // The document's folders: the tree, its root, and the subfolder of
    // `parent` named `name` (null when there is none).
    FolderTree& tree() const;
    Folder* Root() const;
    Folder* child(Folder* parent, const std::string& name) const;
    QString caption() const;
    // Selects the list's rows, each one current in turn; and the selected
    // rows, ascending.
    void select(std::initializer_list<int> rows) const;
    std::vector<int> selectedRows() const;
    // The titles of the list pane's rows, top to bottom.
    std::vector<std::string> listTitles() const;
    // Switches the debug log on (DEBUG.INI with DebugLevel 1 in `directory`)
    // for the running application; it goes off again when the test ends.
    void startDebugLog(const TempDir& directory);
    // The lines of the debug log in `directory`, without their time stamps.
    static std::vector<std::string> debugLogLines(const TempDir& directory);
    // Waits (a few seconds at most) until the browsers have answered every
    // request of the browser link; false when they have not.
    bool waitForBrowserPage() const;
    // A copy of `bytes` in the start directory.
    std::string makeFile(const std::string& name, const std::string& bytes) const;
    static std::string corpus(const std::string& name);
    // The item of `menu` that runs the command `id`, or null.
    static QAction* actionOf(const QMenu& menu, CommandId id);

    TempDir m_start;
    TempDir m_config;
    TempDir m_state;
    ScriptedPrompts m_prompts;
    std::unique_ptr<PinboxApp> m_app;

private:
    std::string m_savedDirectory;
    std::string m_savedConfig;
    std::string m_savedState;
    std::string m_savedSettings;
    bool m_logging = false;
};

} // namespace pinbox::test
