// Runs the window tests on Qt's offscreen platform, with a configuration
// directory of their own.

#include "RecoveryChild.h"

#include "framework/Application.h"
#include "framework/Language.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The offscreen platform warns of what it cannot do with window hints.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support")) ||
        message.startsWith(QStringLiteral("QStandardPaths:"))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg) {
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietMessages);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string config =
        (std::filesystem::temp_directory_path() / "pinbox-gui-config-XXXXXX").string();
    if (::mkdtemp(config.data()) == nullptr) {
        return 2;
    }
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pinbox"));
    // The window's texts as the tests expect them; a test of another
    // language puts this one back when it is done.
    language::install(QString::fromLatin1(language::kJapanese));
    if (argc >= 2 && std::string(argv[1]) == "--recovery-child") {
        runRecoveryChild(argc >= 3 ? argv[2] : "");
    }
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
    return result;
}
