#pragma once

#include "document/CommandIds.h"
#include "framework/CommandHandlers.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class BookmarkDocument;
class FrameWindow;
class QMenu;
class QProgressDialog;
class QString;
class QTimer;
class StoreReadJob;

// The File menu's items for the browsers' own bookmarks and for the exports:
// Open Browser Bookmarks with the profiles found, Write Back to Browser,
// Save for Firefox Restore and Export.
class BrowserStoreCommands : public QObject {
    Q_OBJECT

public:
    BrowserStoreCommands(FrameWindow& frame, BookmarkDocument& doc);
    ~BrowserStoreCommands() override;

    using Register = std::function<void(CommandId first, CommandId last,
                                        std::function<void(CommandId)> run, CommandRule rule)>;
    // Gives the frame the handlers of the commands.
    void registerCommands(const Register& handle);
    // Adds the items to the File menu.
    void addMenuItems(QMenu* file);

    // Reads the store at `path` into a new document named `label`, off the
    // window's thread; the progress shows after half a second.
    void openStore(const std::string& path, const std::string& label);
    bool reading() const;
    // The progress dialog of a read that runs long, once it shows.
    QProgressDialog* progressDialog() const { return m_progress; }
    // How long a read runs before its progress shows (half a second).
    void setProgressDelay(int ms);

    void writeBack();
    void saveForFirefoxRestore();
    void exportAs(CommandId id);

private:
    void chooseStoreFile();
    void openProfile(CommandId id);
    void rebuildProfiles(QMenu* menu);
    void readFinished();
    void showProgress();

    FrameWindow& m_frame;
    BookmarkDocument& m_doc;
    StoreReadJob* m_job;
    QTimer* m_progressDelay;
    QTimer* m_progressTick;
    QProgressDialog* m_progress = nullptr;
    std::string m_readingLabel;
    // The profiles' folders and labels, as the submenu lists them.
    std::vector<std::pair<std::string, std::string>> m_profiles;
};
