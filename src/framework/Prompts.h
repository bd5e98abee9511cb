#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The questions the program asks a person. Tests put answers of their own in
// place of the dialogs (TestSeams::prompts).
class Prompts {
    Q_DECLARE_TR_FUNCTIONS(Prompts)

public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompts() = default;
    // Yes/No/Cancel: save the changes of the named document?
    virtual Answer askSaveChanges(QWidget* parent, const QString& documentName);
    // A file to open or save to; empty when the person cancels. `filter`
    // holds the dialog's name filters, separated by ";;"; a name saved to
    // without an extension gains `extension`.
    virtual QString askOpenFileName(QWidget* parent, const QString& filter);
    virtual QString askSaveFileName(QWidget* parent, const QString& proposed, const QString& filter,
                                    const QString& extension);
    virtual void showError(QWidget* parent, const QString& text);
    // Tells what was done, with nothing to decide.
    virtual void showMessage(QWidget* parent, const QString& text);
    // One of a list of `choices` (it may be long), asked for with `text`; -1
    // when cancelled.
    virtual int askItem(QWidget* parent, const QString& text, const QStringList& choices);
    // Yes/No, with No the default: go ahead with what `text` asks about?
    virtual bool askYesNo(QWidget* parent, const QString& text);
    // One of `choices` (its index, the first the default), or -1 when the
    // person cancels.
    virtual int askChoice(QWidget* parent, const QString& text, const QStringList& choices);
    // A colour chosen starting from `initial`; nothing when cancelled.
    virtual std::optional<QColor> askColor(QWidget* parent, const QColor& initial);
    virtual void beep();

    // The prompts in use; the dialogs unless a test set others.
    static Prompts& current();
};
