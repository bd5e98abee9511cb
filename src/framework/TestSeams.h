#pragma once

#include <QLocale>
#include <Qt>

#include <functional>
#include <optional>
#include <string>

class FindDialog;
class QAccessibleEvent;
class Prompts;
class QDrag;
class QUrl;
class QWidget;

// Where tests answer in place of the user and the desktop. A member left
// empty means the real thing: the dialogs, the desktop's opener, the find
// dialog as it is made and shown, Qt's drag loop, the user's locale. A test
// sets what it needs and puts back an empty struct when it is done.
struct TestSeams {
    Prompts* prompts = nullptr;
    std::function<void(const QUrl&)> openUrl;
    std::function<FindDialog*(QWidget* owner, const std::string& text)> makeFindDialog;
    std::function<Qt::DropAction(QDrag&, Qt::DropActions)> dragLoop;
    // What assistive technology is told (see NotifyAccessible).
    std::function<void(QAccessibleEvent&)> accessibleEvent;
    // The locale whose language the version dialog takes.
    std::optional<QLocale> locale;
};

// The seams in use; all empty in the program.
TestSeams& seams();
