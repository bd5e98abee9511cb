/*
 * Turns a text into a URL and gives it to the desktop, or to the test's opener when one is set.
 */
#include "framework/Shell.h"

#include "framework/TestSeams.h"

#include <QDesktopServices>
#include <QDir>

QUrl shellUrlFor(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const QString given = QString::fromStdString(text);
    if (given.startsWith(u'/')) {
        return QUrl::fromLocalFile(given);
    }
    // Only the "~" is cut, so "~/a" becomes the home folder followed by "/a".
    if (given.startsWith(QStringLiteral("~/"))) {
        return QUrl::fromLocalFile(QDir::homePath() + given.mid(1));
    }
    return QUrl::fromUserInput(given);
}

void openWithShell(const std::string& text) {
    QUrl url = shellUrlFor(text);
    if (!url.isValid()) {
        return;
    }
    if (seams().openUrl) {
        seams().openUrl(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}
