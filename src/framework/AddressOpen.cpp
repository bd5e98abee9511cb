/*
 * Decodes a stored bookmark address, makes a URL of it and hands it to the desktop, asking first
 * unless the scheme is a web or FTP one; an invalid URL is dropped silently.
 */
#include "framework/AddressOpen.h"

#include "framework/Prompts.h"
#include "framework/Shell.h"
#include "framework/ShownText.h"

bool opensWithoutAsking(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"ftp";
}

void openAddress(QWidget* parent, std::string_view stored) {
    const QString shown = shownText(stored);
    // The question and the shell get the same decoded text, so the person agrees to exactly what
    // is opened.
    const std::string address = shown.toStdString();
    const QUrl url = shellUrlFor(address);
    if (!url.isValid()) {
        return;
    }
    if (!opensWithoutAsking(url) &&
        !Prompts::current().askYesNo(
            parent,
            QCoreApplication::translate(addresses::kContext, addresses::kAskOpen).arg(shown))) {
        return;
    }
    openWithShell(address);
}
