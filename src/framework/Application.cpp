/*
 * Puts a catch around Qt's delivery of each event and turns an exception into one report line that
 * names the event, the class and object name of its receiver, and the error.
 */
#include "framework/Application.h"

#include "diag/FatalReport.h"

#include <QEvent>
#include <QMetaEnum>

#include <exception>
#include <string>

namespace {

void reportEscaped(QObject* receiver, QEvent* event, const char* what) {
    // Null for a number the enum has no name for, such as an event type registered at run time;
    // the number is printed then.
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    std::string text = "an exception escaped the handling of event ";
    text += type != nullptr ? type : std::to_string(static_cast<int>(event->type()));
    text += " by ";
    text += receiver != nullptr ? receiver->metaObject()->className() : "nothing";
    if (receiver != nullptr && !receiver->objectName().isEmpty()) {
        text += " \"" + receiver->objectName().toStdString() + "\"";
    }
    text += ": ";
    text += what;
    pinbox::writeReportLine(text.c_str());
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportEscaped(receiver, event, error.what());
    } catch (...) {
        reportEscaped(receiver, event, "an exception of an unknown type");
    }
    // After an exception the event counts as not handled.
    return false;
}
