#pragma once

#include <QApplication>

// The application object of the framework. An exception that escapes the
// handling of one event is reported on standard error, with the event and
// its receiver, and the program goes on with the next event instead of
// ending without a word.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
