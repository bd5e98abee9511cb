// Pinbox: a bookmark manager for bookmark files in the Netscape format.

#include "app/PinboxApp.h"
#include "app/Resource.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(strings::kAppTitle));
    QApplication::setApplicationVersion(QStringLiteral(PINBOX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("pinbox"));
    CPinboxApp pinbox;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!pinbox.InitInstance(arguments)) {
        return 1;
    }
    return QApplication::exec();
}
