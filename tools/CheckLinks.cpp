/*
 * Checks the web bookmarks of one file over the network and reports those with a problem, as
 * tab-separated lines or as JSON. planLinkCheck splits the tree into links to check now, links
 * with a recent enough result and links that are not http or https. runChecks takes the first
 * group through a Qt event loop and hands back one optional result per link, matched by index.
 * Each result is merged with the bookmark's stored attributes into a finding, from which report
 * and exit status are made. With --write the file is saved last, and only if its stamp still
 * matches the one taken before reading.
 */
#include "CheckLinks.h"

#include "linkcheck/LinkChecker.h"
#include "links/LinkPlan.h"
#include "links/LinkRecord.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/Entities.h"
#include "model/FolderContents.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr ThemeColors kColors{0, 16777215};
constexpr int kUsageError = 2;
// 128 plus 2, the number of SIGINT, as shells report a process that it ended; SIGTERM gives the
// same status here.
constexpr int kInterrupted = 130;

struct Options {
    const char* path = nullptr;
    bool json = false;
    bool write = false;
    bool all = false;
    int timeoutSeconds = 15;
};

// Expects the arguments without the program and command names, so the loop starts at 0. Options
// may stand before or after the file name.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--write") {
            options.write = true;
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--timeout" && i + 1 < argc) {
            char* end = nullptr;
            long seconds = std::strtol(argv[++i], &end, 10);
            // The whole text must be a number: "30s" stops at the s, and an empty argument gives
            // 0, which is below 1. The upper limit also keeps the later conversion to
            // milliseconds, at most 3600000, inside an int.
            if (*end != '\0' || seconds < 1 || seconds > 3600) {
                return false;
            }
            options.timeoutSeconds = static_cast<int>(seconds);
        } else if ((arg.size() > 1 && arg[0] == '-') || options.path != nullptr) {
            // A --timeout with no value after it ends up here too, as does a second file name.
            return false;
        } else {
            options.path = argv[i];
        }
    }
    return options.path != nullptr;
}

// What one bookmark's line says: its result, newly found or remembered.
struct Finding {
    // Points into the plan's lists, so the plan must outlive the finding and its lists must not
    // grow meanwhile.
    const PlannedLink* link;
    LinkRecord record; // as the file keeps it after this check
    bool fresh;        // checked by this run
};

// The state's word, but "dead" for a failure that has lasted two days.
std::string kindOf(const LinkRecord& record) {
    if (isDead(record)) {
        return "dead";
    }
    return std::string(linkStateName(record.result().state));
}

// Tabs and line breaks would split a line's columns.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

std::string titleOf(const PlannedLink& link) {
    // A decoded reference may be a tab or a line break, so line output runs oneLine after this,
    // not before.
    return decodeEntities(link.item->title().view());
}

// The self-pipe that turns an interrupt into an event of the loop.
int g_interruptPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write are allowed. The byte's
// value does not matter, only that the pipe becomes readable.
extern "C" void onInterrupt(int) {
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(g_interruptPipe[1], &byte, 1);
}

// Qt's own notes (a reply cancelled while its server closes the connection
// says so twice) are not for the tool's user; its errors still show.
void quietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "pinbox-tool: %s\n", message.toLocal8Bit().constData());
    }
}

// Runs the check of `links`, giving each its result when one came.
std::vector<std::optional<LinkResult>> runChecks(const std::vector<PlannedLink>& links,
                                                 const Options& options, bool& interrupted) {
    // A slot still empty on return means that its link got no result, for example after an
    // interrupt.
    std::vector<std::optional<LinkResult>> results(links.size());
    if (links.empty()) {
        return results;
    }
    // QCoreApplication refers to argc and argv for its whole life, so they are declared before it
    // and outlive it.
    int argc = 1;
    char name[] = "pinbox-tool";
    char* argv[] = {name, nullptr};
    qInstallMessageHandler(quietQtNotes);
    QCoreApplication app(argc, argv);
    LinkCheckSettings settings;
    settings.timeoutMs = options.timeoutSeconds * 1000;
    LinkChecker checker(settings);
    // The job number is used as an index into results, so the addresses must go to start in the
    // order of links.
    QObject::connect(&checker, &LinkChecker::checked,
                     [&results](int job, const LinkResult& result) { results[job] = result; });
    // The progress line overwrites itself with a carriage return, which makes sense only on a
    // terminal.
    const bool showProgress = ::isatty(STDERR_FILENO) != 0;
    QObject::connect(&checker, &LinkChecker::progress, [showProgress](int done, int left) {
        if (showProgress) {
            std::fprintf(stderr, "\rchecked %d, %d left ", done, left);
        }
    });
    QObject::connect(&checker, &LinkChecker::finished, &app, [showProgress] {
        if (showProgress) {
            std::fputs("\n", stderr);
        }
        QCoreApplication::quit();
    });

    // Stays empty when no pipe can be made; the handlers are then not installed either.
    std::optional<QSocketNotifier> notifier;
    if (::pipe(g_interruptPipe) == 0) {
        notifier.emplace(g_interruptPipe[0], QSocketNotifier::Read);
        QObject::connect(&*notifier, &QSocketNotifier::activated, [&checker, &interrupted] {
            // Sets the flag that later gives "complete": false and status 130. The loop itself is
            // left through finished, not from here.
            interrupted = true;
            checker.stop();
        });
        std::signal(SIGINT, onInterrupt);
        std::signal(SIGTERM, onInterrupt);
    }
    std::vector<std::string> addresses;
    addresses.reserve(links.size());
    for (const PlannedLink& link : links) {
        addresses.push_back(link.address);
    }
    checker.start(addresses);
    // quit has no effect before exec, so entering the loop after the check is already over would
    // wait for a finished signal that has passed.
    if (checker.isRunning()) {
        app.exec();
    }
    // The order matters: first the handlers, so that no signal writes to a closed descriptor, then
    // the notifier, which must not watch one, then the pipe.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    notifier.reset();
    for (int& end : g_interruptPipe) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
    return results;
}

nlohmann::json entryJson(const PlannedLink& link, const std::string& folder) {
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    return {{"address", link.address}, {"folder", folder}, {"title", titleOf(link)}};
}

bool printText(const std::string& text) {
    errno = 0;
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

// The file as it was when read: a save over a file changed since would lose
// the other program's work.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    // Empty when the file cannot be examined. That differs from any real stamp, so a file removed
    // meanwhile counts as changed.
    static std::optional<FileStamp> of(const char* path) {
        struct stat info {};
        if (::stat(path, &info) != 0) {
            return std::nullopt;
        }
        return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    }
    bool operator==(const FileStamp& other) const {
        // The inode tells a file replaced by a rename from the one that was read, even at equal
        // size and time.
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

} // namespace

int checkLinks(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs("usage: pinbox-tool check-links FILE [--json] [--write] [--all] "
                   "[--timeout SECONDS]\n",
                   stderr);
        return kUsageError;
    }
    FolderTree tree;
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kColors);
    BookmarkFileFormat format;
    // Taken before the read, so that a change made during the read shows up later as well.
    std::optional<FileStamp> stamp = FileStamp::of(options.path);
    pinbox::IoResult read = readBookmarkFile(options.path, tree, root, kColors, &format);
    if (!read) {
        std::fprintf(stderr, "pinbox-tool: %s: %s\n", options.path, read.reason.c_str());
        return 1;
    }

    const std::int64_t now = secondsNow();
    LinkPlan plan = planLinkCheck(tree, {root, true, options.all}, now);
    bool interrupted = false;
    std::vector<std::optional<LinkResult>> results = runChecks(plan.toCheck, options, interrupted);

    std::vector<Finding> findings;
    bool changed = false;
    for (std::size_t i = 0; i < plan.toCheck.size(); ++i) {
        if (!results[i]) {
            continue;
        }
        // The result goes into a copy of the attributes and is read back from there, so the report
        // shows the record as it would be saved even without --write. Only --write touches the
        // tree.
        std::string attributes = plan.toCheck[i].item->attributes().str();
        storeLinkResult(attributes, *results[i], now);
        findings.push_back({&plan.toCheck[i], readLinkRecord(attributes), true});
        if (options.write) {
            plan.toCheck[i].item->setAttributes(attributes);
            changed = true;
        }
    }
    for (const PlannedLink& link : plan.recent) {
        findings.push_back({&link, readLinkRecord(link.item->attributes().view()), false});
    }

    int status = 0;
    std::string out;
    nlohmann::json links = nlohmann::json::array();
    for (const Finding& finding : findings) {
        LinkResult result = finding.record.result();
        bool problem = isProblem(result.state);
        // Once 1 it stays 1, and a remembered problem counts like a new one.
        status = problem ? 1 : status;
        std::string folder = folderPath(tree, finding.link->folder);
        if (options.json) {
            nlohmann::json entry = entryJson(*finding.link, folder);
            entry["state"] = linkStateName(result.state);
            entry["status"] = result.status;
            if (result.state == LinkState::Moved) {
                entry["movedTo"] = result.movedTo;
            }
            // JSON keeps the state's own word and gives the lasting failure a separate field,
            // where the text form replaces the word by "dead".
            entry["dead"] = isDead(finding.record);
            entry["problem"] = problem;
            entry["checked"] = finding.record.checked;
            entry["checkedNow"] = finding.fresh;
            links.push_back(std::move(entry));
        } else if (problem) {
            out += kindOf(finding.record) + " " + oneLine(result.status) + "\t" +
                   oneLine(finding.link->address) + "\t" + oneLine(folder) + "\t" +
                   oneLine(titleOf(*finding.link));
            if (result.state == LinkState::Moved) {
                out += "\t" + oneLine(result.movedTo);
            }
            out += "\n";
        }
    }
    if (options.json) {
        nlohmann::json skipped = nlohmann::json::array();
        for (const PlannedLink& link : plan.notWeb) {
            nlohmann::json entry = entryJson(link, folderPath(tree, link.folder));
            entry["reason"] = "not http or https";
            skipped.push_back(std::move(entry));
        }
        nlohmann::json report = {
            {"links", links}, {"skipped", skipped}, {"complete", !interrupted}};
        // Text from a bookmark file need not be valid UTF-8. The default handler would throw on
        // it; this one puts a replacement character instead.
        out = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    if (!printText(out)) {
        std::fprintf(stderr, "pinbox-tool: cannot write the output: %s\n",
                     std::strerror(errno != 0 ? errno : EIO));
        return 1;
    }
    // Every remembered link adds one finding, so the difference counts the new results: 12
    // findings with 5 remembered mean 7 checked now.
    std::fprintf(stderr,
                 "pinbox-tool: %zu checked now, %zu as remembered from the last day%s, "
                 "%zu skipped as not http or https\n",
                 findings.size() - plan.recent.size(), plan.recent.size(),
                 plan.recent.empty() ? "" : " (--all checks them again)", plan.notWeb.size());

    if (changed) {
        if (stamp != FileStamp::of(options.path)) {
            std::fprintf(stderr,
                         "pinbox-tool: %s: changed while it was checked; the results "
                         "are not written\n",
                         options.path);
            return 1;
        }
        pinbox::IoResult written = writeBookmarkFile(options.path, tree, root, kColors,
                                                     backupPathFor(options.path), format);
        if (!written) {
            std::fprintf(stderr, "pinbox-tool: %s: %s\n", options.path, written.reason.c_str());
            return 1;
        }
    }
    // Comes after the save, so a run that was stopped keeps the results it got. Its status takes
    // precedence over 0 and 1.
    if (interrupted) {
        std::fprintf(stderr, "pinbox-tool: stopped; %zu of %zu checked\n",
                     findings.size() - plan.recent.size(), plan.toCheck.size());
        return kInterrupted;
    }
    return status;
}
