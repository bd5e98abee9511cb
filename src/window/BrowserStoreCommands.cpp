#include "window/BrowserStoreCommands.h"

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "formats/ExportFormat.h"
#include "framework/Colors.h"
#include "framework/ErrorText.h"
#include "framework/FrameWindow.h"
#include "framework/Prompts.h"
#include "platform/SafeSave.h"
#include "platform/TextFile.h"
#include "stores/BrowserProfiles.h"
#include "stores/BrowserStore.h"
#include "stores/ChromiumWriteBack.h"
#include "stores/FirefoxBackupWriter.h"
#include "stores/ProfileFile.h"
#include "stores/StoreErrors.h"
#include "window/BrowserStoreTexts.h"
#include "window/StoreReadJob.h"

#include <QMenu>

#include <QProgressDialog>
#include <QTimer>
#include <utility>

#include <cstring>

namespace {

using namespace pinbox::stores;

// The cause of a store's failure in the user's language, else as any file's.
QString readErrorText(const std::string& path, const pinbox::IoResult& failure) {
    for (const char* cause : storeTexts::kCauses) {
        if (failure.cause != nullptr && std::strcmp(failure.cause, cause) == 0) {
            return QString::fromStdString(path) + u'\n' + storeTexts::tr(cause);
        }
    }
    return fileErrorText(path, failure);
}

QString warningOf(const std::string& warning) {
    return warning == kChecksumMismatch ? storeTexts::tr(storeTexts::kChecksumWarning)
                                        : QString::fromStdString(warning);
}

const char* formatLabel(ExportFormat format) {
    switch (format) {
    case ExportFormat::Xbel:
        return storeTexts::kFormatXbel;
    case ExportFormat::Csv:
        return storeTexts::kFormatCsv;
    case ExportFormat::Markdown:
        return storeTexts::kFormatMarkdown;
    case ExportFormat::Json:
        return storeTexts::kFormatJson;
    }
    return nullptr;
}

// The document's name without "*" and extension, to propose a file name.
QString baseName(const BookmarkDocument& doc) {
    QString name = doc.title();
    if (name.endsWith(u'*')) {
        name.chop(1);
    }
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0 && !doc.pathName().empty()) {
        name.truncate(dot);
    }
    if (!doc.pathName().empty()) {
        const std::string& path = doc.pathName();
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            name.prepend(QString::fromStdString(path.substr(0, slash + 1)));
        }
    }
    return name;
}

} // namespace

BrowserStoreCommands::BrowserStoreCommands(FrameWindow& frame, BookmarkDocument& doc)
    : QObject(&frame), m_frame(frame), m_doc(doc), m_job(new StoreReadJob(this)),
      m_progressDelay(new QTimer(this)), m_progressTick(new QTimer(this)) {
    m_progressDelay->setSingleShot(true);
    m_progressDelay->setInterval(500);
    connect(m_progressDelay, &QTimer::timeout, this, &BrowserStoreCommands::showProgress);
    m_progressTick->setInterval(100);
    connect(m_progressTick, &QTimer::timeout, this, [this] {
        if (m_progress != nullptr && m_job->total() > 0) {
            m_progress->setMaximum(1000);
            m_progress->setValue(static_cast<int>(m_job->done() * 1000 / m_job->total()));
        }
    });
    connect(m_job, &StoreReadJob::finished, this, &BrowserStoreCommands::readFinished);
}

BrowserStoreCommands::~BrowserStoreCommands() = default;

void BrowserStoreCommands::setProgressDelay(int ms) {
    m_progressDelay->setInterval(ms);
}

bool BrowserStoreCommands::reading() const {
    return m_job->running();
}

void BrowserStoreCommands::registerCommands(const Register& handle) {
    auto idle = enabledWhen([this] { return !reading(); });
    handle(
        CommandId::OpenStoreFile, CommandId::OpenStoreFile,
        [this](CommandId) { chooseStoreFile(); }, idle);
    handle(
        CommandId::OpenProfileFirst, CommandId::OpenProfileLast,
        [this](CommandId id) { openProfile(id); }, idle);
    handle(
        CommandId::WriteBackToBrowser, CommandId::WriteBackToBrowser,
        // Any document may go into a profile chosen; one read from a
        // Chromium-family profile goes back to it.
        [this](CommandId) { writeBack(); }, idle);
    handle(
        CommandId::SaveForFirefoxRestore, CommandId::SaveForFirefoxRestore,
        [this](CommandId) { saveForFirefoxRestore(); }, idle);
    handle(
        CommandId::ExportFirst, CommandId::ExportLast, [this](CommandId id) { exportAs(id); },
        idle);
}

void BrowserStoreCommands::addMenuItems(QMenu* file) {
    QMenu* open = file->addMenu(storeTexts::tr(storeTexts::kMenuOpenBrowser));
    // The profiles are looked for each time, so that a browser installed or
    // a profile made meanwhile shows.
    connect(open, &QMenu::aboutToShow, this, [this, open] { rebuildProfiles(open); });
    m_frame.bindMenu(open);
    rebuildProfiles(open);
    m_frame.addCommand(file, CommandId::WriteBackToBrowser,
                       storeTexts::tr(storeTexts::kMenuWriteBack));
    m_frame.addCommand(file, CommandId::SaveForFirefoxRestore,
                       storeTexts::tr(storeTexts::kMenuFirefoxRestore));
    QMenu* exports = file->addMenu(storeTexts::tr(storeTexts::kMenuExport));
    m_frame.bindMenu(exports);
    CommandId id = CommandId::ExportFirst;
    for (const ExportFormatInfo& info : exportFormats()) {
        if (id > CommandId::ExportLast) {
            break;
        }
        const char* label = formatLabel(info.format);
        m_frame.addCommand(exports, std::exchange(id, commandAt(id, 1)),
                           label != nullptr ? storeTexts::tr(label)
                                            : QString::fromUtf8(info.name).toUpper() + "...");
    }
}

void BrowserStoreCommands::rebuildProfiles(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        menu->removeAction(action);
        // The commands' actions stay, each made once; a separator or the
        // word that none was found goes.
        if (!CommandActions::commandOf(action).has_value()) {
            action->deleteLater();
        }
    }
    m_profiles.clear();
    CommandId id = CommandId::OpenProfileFirst;
    for (const BrowserProfile& profile : findBrowserProfiles(ProfileSearch::fromEnvironment())) {
        if (id > CommandId::OpenProfileLast) {
            break;
        }
        m_profiles.emplace_back(profile.path, profile.label());
        // A "&" in a profile's name is shown, not taken for an access key.
        m_frame.addCommand(
            menu, std::exchange(id, commandAt(id, 1)),
            QString::fromStdString(profile.label()).replace(u'&', QStringLiteral("&&")));
    }
    if (m_profiles.empty()) {
        menu->addAction(storeTexts::tr(storeTexts::kMenuNoProfiles))->setEnabled(false);
    }
    menu->addSeparator();
    m_frame.addCommand(menu, CommandId::OpenStoreFile, storeTexts::tr(storeTexts::kMenuChooseFile));
}

void BrowserStoreCommands::openProfile(CommandId id) {
    const auto index = static_cast<std::size_t>(offsetOf(id, CommandId::OpenProfileFirst));
    if (index < m_profiles.size()) {
        const auto [path, label] = m_profiles[index];
        openStore(path, label);
    }
}

void BrowserStoreCommands::chooseStoreFile() {
    const QString path =
        Prompts::current().askOpenFileName(&m_frame, storeTexts::tr(storeTexts::kStoreFilter));
    if (!path.isEmpty()) {
        openStore(path.toStdString(), storeTitle(path.toStdString()));
    }
}

void BrowserStoreCommands::openStore(const std::string& path, const std::string& label) {
    if (reading() || !m_doc.saveModified()) {
        return;
    }
    m_readingLabel = label;
    m_job->start(path, label, currentThemeColors());
    m_progressDelay->start();
    // The commands that would read or write a store wait for this one.
    m_frame.updateCommandStates();
}

void BrowserStoreCommands::showProgress() {
    if (!reading()) {
        return;
    }
    m_progress = new QProgressDialog(
        storeTexts::tr(storeTexts::kReading).arg(QString::fromStdString(m_readingLabel)),
        storeTexts::tr(storeTexts::kCancel), 0, 0, &m_frame);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(0);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    connect(m_progress, &QProgressDialog::canceled, m_job, &StoreReadJob::cancel);
    m_progress->show();
    m_progressTick->start();
}

void BrowserStoreCommands::readFinished() {
    m_progressDelay->stop();
    m_progressTick->stop();
    if (m_progress != nullptr) {
        m_progress->disconnect(this);
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    StoreReadJob::Outcome outcome = m_job->take();
    m_frame.updateCommandStates();
    if (outcome.result.cancelled) {
        return;
    }
    if (!outcome.result.status) {
        Prompts::current().showError(&m_frame,
                                     readErrorText(outcome.source.path, outcome.result.status));
        return;
    }
    // What was changed while the store was read is the user's to keep.
    if (!m_doc.saveModified()) {
        return;
    }
    m_doc.loadStoreTree(*outcome.tree, outcome.root, std::move(outcome.source));
    m_frame.initialUpdateFrame();
    QStringList warnings;
    for (const std::string& warning : outcome.result.warnings) {
        warnings << warningOf(warning);
    }
    if (!warnings.isEmpty()) {
        Prompts::current().showMessage(&m_frame, warnings.join(u'\n'));
    }
}

void BrowserStoreCommands::writeBack() {
    std::string folder = m_doc.storeSource().chromiumProfile;
    QString label = QString::fromStdString(m_doc.storeSource().label);
    if (folder.empty()) {
        std::vector<BrowserProfile> chromium;
        QStringList labels;
        for (BrowserProfile& profile : findBrowserProfiles(ProfileSearch::fromEnvironment())) {
            if (profile.family == BrowserFamily::Chromium) {
                labels << QString::fromStdString(profile.label());
                chromium.push_back(std::move(profile));
            }
        }
        if (chromium.empty()) {
            Prompts::current().showError(&m_frame, storeTexts::tr(storeTexts::kNoChromiumProfile));
            return;
        }
        const int chosen = Prompts::current().askItem(
            &m_frame, storeTexts::tr(storeTexts::kChooseProfile), labels);
        if (chosen < 0 || chosen >= static_cast<int>(chromium.size())) {
            return;
        }
        folder = chromium[static_cast<std::size_t>(chosen)].path;
        label = labels[chosen];
    }
    m_doc.finishPendingEdits();
    if (chromiumProfileInUse(folder)) {
        Prompts::current().showError(&m_frame,
                                     storeTexts::tr(storeTexts::kBrowserRunning).arg(label));
        return;
    }
    if (!Prompts::current().askYesNo(&m_frame,
                                     storeTexts::tr(storeTexts::kConfirmWriteBack)
                                         .arg(label, QString::fromUtf8(kChromiumBackupName)))) {
        return;
    }
    // Only the profile the document was read from has bytes to compare with.
    const std::optional<std::string> read = folder == m_doc.storeSource().chromiumProfile
                                                ? m_doc.storeSource().bookmarksBytes
                                                : std::nullopt;
    ChromiumWriteBack result =
        writeChromiumProfile(folder, m_doc.tree(), m_doc.rootFolder(), read, false);
    if (result.outcome == ChromiumWriteBack::Outcome::ChangedSinceRead) {
        if (!Prompts::current().askYesNo(
                &m_frame, storeTexts::tr(storeTexts::kChangedSinceRead).arg(label))) {
            return;
        }
        result = writeChromiumProfile(folder, m_doc.tree(), m_doc.rootFolder(), read, true);
    }
    switch (result.outcome) {
    case ChromiumWriteBack::Outcome::BrowserRunning:
        Prompts::current().showError(&m_frame,
                                     storeTexts::tr(storeTexts::kBrowserRunning).arg(label));
        return;
    case ChromiumWriteBack::Outcome::ChangedSinceRead:
    case ChromiumWriteBack::Outcome::Failed:
        Prompts::current().showError(&m_frame, fileErrorText(folder + "/Bookmarks", result.status));
        return;
    case ChromiumWriteBack::Outcome::Written:
        break;
    }
    // What the profile now holds is what a next write back compares with.
    if (folder == m_doc.storeSource().chromiumProfile) {
        StoreSource source = m_doc.storeSource();
        std::string bytes;
        if (readProfileFile(folder + "/Bookmarks", bytes)) {
            source.bookmarksBytes = std::move(bytes);
        } else {
            source.bookmarksBytes.reset();
        }
        m_doc.setStoreSource(std::move(source));
    }
    QStringList lines{storeTexts::tr(storeTexts::kWrittenBack).arg(label)};
    if (result.separators > 0) {
        lines << QCoreApplication::translate(storeTexts::kContext, storeTexts::kSeparatorsLeft,
                                             nullptr, static_cast<int>(result.separators));
    }
    if (result.accountFolderLeft) {
        lines << storeTexts::tr(storeTexts::kAccountLeft);
    }
    Prompts::current().showMessage(&m_frame, lines.join(u'\n'));
}

void BrowserStoreCommands::saveForFirefoxRestore() {
    m_doc.finishPendingEdits();
    const std::string path =
        Prompts::current()
            .askSaveFileName(&m_frame, baseName(m_doc) + QStringLiteral(".json"),
                             storeTexts::tr(storeTexts::kFirefoxFilter), QStringLiteral(".json"))
            .toStdString();
    if (path.empty()) {
        return;
    }
    const std::string text = firefoxBackupText(m_doc.tree(), m_doc.rootFolder());
    pinbox::IoResult saved =
        pinbox::saveFileSafely(path, [&](pinbox::TextFileWriter& file) { file.writeRaw(text); });
    if (!saved) {
        Prompts::current().showError(&m_frame, fileErrorText(path, saved));
        return;
    }
    Prompts::current().showMessage(
        &m_frame, storeTexts::tr(storeTexts::kRestoreSteps).arg(QString::fromStdString(path)));
}

void BrowserStoreCommands::exportAs(CommandId id) {
    const auto index = static_cast<std::size_t>(offsetOf(id, CommandId::ExportFirst));
    if (index >= exportFormats().size()) {
        return;
    }
    const ExportFormatInfo& info = exportFormats()[index];
    m_doc.finishPendingEdits();
    const QString extension = QString::fromUtf8(info.extension);
    const QString filter = storeTexts::tr(storeTexts::kFilterFiles)
                               .arg(QString::fromUtf8(info.name).toUpper(), extension);
    const std::string path =
        Prompts::current()
            .askSaveFileName(&m_frame, baseName(m_doc) + extension, filter, extension)
            .toStdString();
    if (path.empty()) {
        return;
    }
    // An export leaves the document as it is: its path, its modified state.
    pinbox::IoResult written = exportBookmarkFile(path, info.format, m_doc.tree(),
                                                  m_doc.rootFolder(), currentThemeColors());
    if (!written) {
        Prompts::current().showError(&m_frame, fileErrorText(path, written));
    }
}
