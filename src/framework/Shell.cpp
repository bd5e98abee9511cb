#include "framework/Shell.h"

#include <QDesktopServices>
#include <QDir>

namespace {
std::function<void(const QUrl&)> g_opener;
} // namespace

QUrl ShellUrlFor(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const QString given = QString::fromStdString(text);
    if (given.startsWith(u'/')) {
        return QUrl::fromLocalFile(given);
    }
    if (given.startsWith(QStringLiteral("~/"))) {
        return QUrl::fromLocalFile(QDir::homePath() + given.mid(1));
    }
    return QUrl::fromUserInput(given);
}

void OpenWithShell(const std::string& text) {
    QUrl url = ShellUrlFor(text);
    if (!url.isValid()) {
        return;
    }
    if (g_opener) {
        g_opener(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

void SetShellOpener(std::function<void(const QUrl&)> opener) {
    g_opener = std::move(opener);
}
