// Pinbox: a bookmark manager for bookmark files in the Netscape format.

#include "diag/FatalReport.h"
#include "document/Resource.h"
#include "framework/Application.h"
#include "framework/Language.h"
#include "window/PinboxApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Exit status of a command line that cannot be understood.
constexpr int kUsageError = 2;

// Help and the version need no window, so they must not need a display
// either: a terminal without one still answers them.
bool asksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char** argv) {
    pinbox::installFatalReports("pinbox");
    if (asksOnlyForText(argc, argv) && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // QApplication takes Qt's own options (-platform, -style, ...) out of
    // the arguments before the parser sees them.
    Application application(argc, argv);
    language::install(language::choose(language::requested(std::getenv)));
    QApplication::setApplicationName(QString::fromUtf8(strings::kAppTitle));
    QApplication::setApplicationVersion(QStringLiteral(PINBOX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("pinbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Opens, edits and saves bookmark files in the Netscape bookmark format."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("Keeps the settings in FILE instead of ~/.config/Pinbox/Pinbox.ini."),
        QStringLiteral("FILE"));
    parser.addOption(settings);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The bookmark file to open."),
                                 QStringLiteral("[FILE]"));
    const QString program = QStringLiteral("pinbox");
    if (!parser.parse(QApplication::arguments()) || parser.positionalArguments().size() > 1) {
        const QString error = parser.errorText().isEmpty()
                                  ? QStringLiteral("Only one FILE can be opened.")
                                  : parser.errorText();
        print(
            stderr,
            QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, error));
        pinbox::markNormalEnd();
        return kUsageError;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        pinbox::markNormalEnd();
        parser.process(application); // prints Qt's options too, and exits
    }
    if (parser.isSet(help) || parser.isSet(version)) {
        print(stdout, parser.isSet(help) ? parser.helpText()
                                         : QStringLiteral("%1 %2\n").arg(
                                               program, QApplication::applicationVersion()));
        pinbox::markNormalEnd();
        return 0;
    }

    // The file's name as the system gave it, so that a name that is no valid
    // text in the locale's encoding still opens.
    std::vector<std::string> files;
    for (const QString& name : parser.positionalArguments()) {
        files.push_back(QFile::encodeName(name).toStdString());
        for (int i = argc - 1; i > 0; --i) {
            if (QFile::decodeName(argv[i]) == name) {
                files.back() = argv[i];
                break;
            }
        }
    }
    PinboxApp pinbox(QFile::encodeName(parser.value(settings)).toStdString());
    if (!pinbox.initInstanceWithFiles(files)) {
        pinbox::markNormalEnd();
        return 1;
    }
    const int code = QApplication::exec();
    pinbox::markNormalEnd();
    return code;
}
