// Pinbox: a bookmark manager for bookmark files in the Netscape format.

#include "app/PinboxApp.h"
#include "app/Resource.h"
#include "diag/FatalReport.h"
#include "framework/Application.h"

// Starts the Qt application, passes the command line without the program's name to the application
// object and runs the event loop. When InitInstance fails the loop is never entered and the exit
// code is 1; both ways out call MarkNormalEnd first.
int main(int argc, char** argv) {
    pinbox::InstallFatalReports("pinbox");
    CApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(strings::kAppTitle));
    QApplication::setApplicationVersion(QStringLiteral(PINBOX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("pinbox"));
    CPinboxApp pinbox;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!pinbox.InitInstance(arguments)) {
        pinbox::MarkNormalEnd();
        return 1;
    }
    const int code = QApplication::exec();
    pinbox::MarkNormalEnd();
    return code;
}
