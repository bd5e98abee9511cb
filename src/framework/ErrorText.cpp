/*
 * Turns the outcome of a file operation into text for the user. A result carries untranslated
 * English phrases, which are looked up in the phrase list and translated only here, at display
 * time, while the system's own error text is passed through unchanged. Failures are put together
 * from what was being done and why it failed, warnings from a phrase and the system text, and both
 * then get a capital first letter. The form for error boxes builds on the plain error text and
 * puts the path above it.
 */
#include "framework/ErrorText.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>

namespace {

// Must stay equal to the literal context in the list below: translations are extracted under that
// literal but looked up under this constant, so a mismatch would leave the phrases in English.
constexpr const char* kContext = "IoResult";

// Every phrase the core's file operations fail with.
constexpr const char* kPhrases[] = {
    QT_TRANSLATE_NOOP("IoResult", "cannot make a buffer"),
    QT_TRANSLATE_NOOP("IoResult", "cannot read the buffer"),
    QT_TRANSLATE_NOOP("IoResult", "cannot open the file"),
    QT_TRANSLATE_NOOP("IoResult", "cannot read the file"),
    QT_TRANSLATE_NOOP("IoResult", "cannot write the file"),
    QT_TRANSLATE_NOOP("IoResult", "cannot write the file in %1"),
    QT_TRANSLATE_NOOP("IoResult", "cannot create the file"),
    QT_TRANSLATE_NOOP("IoResult", "cannot keep a copy of the file while it is written"),
    QT_TRANSLATE_NOOP("IoResult", "you may not write to the file"),
    QT_TRANSLATE_NOOP("IoResult", "cannot create a file in the folder"),
    QT_TRANSLATE_NOOP("IoResult", "cannot set the file's permissions"),
    QT_TRANSLATE_NOOP("IoResult", "cannot write the file to disk"),
    QT_TRANSLATE_NOOP("IoResult", "cannot replace the file"),
    QT_TRANSLATE_NOOP("IoResult", "it is a folder, not a regular file"),
    QT_TRANSLATE_NOOP("IoResult", "it is a named pipe, not a regular file"),
    QT_TRANSLATE_NOOP("IoResult", "it is a device, not a regular file"),
    QT_TRANSLATE_NOOP("IoResult", "it is a socket, not a regular file"),
    QT_TRANSLATE_NOOP("IoResult", "it is a special file, not a regular file"),
    QT_TRANSLATE_NOOP("IoResult", "the file is not a bookmark file"),
    QT_TRANSLATE_NOOP("IoResult", "the file cannot be read as %1"),
    QT_TRANSLATE_NOOP("IoResult", "it holds bytes that are not text in that encoding"),
    QT_TRANSLATE_NOOP("IoResult", "not enough memory to read the file"),
    QT_TRANSLATE_NOOP("IoResult", "the file changed while it was read"),
    QT_TRANSLATE_NOOP("IoResult", "cannot keep a backup of the file"),
    QT_TRANSLATE_NOOP("IoResult", "cannot save the file"),
    QT_TRANSLATE_NOOP("IoResult", "it is being saved elsewhere"),
    QT_TRANSLATE_NOOP("IoResult",
                      "the file was changed by another program: reload it, or save over it"),
    QT_TRANSLATE_NOOP("IoResult",
                      "an earlier save of the file was cut short; its old content is kept in %1"),
    QT_TRANSLATE_NOOP("IoResult", "cannot write the file; its old content is kept in %1"),
    QT_TRANSLATE_NOOP("IoResult", "cannot write the folder to disk"),
    QT_TRANSLATE_NOOP("IoResult", "it is reached through another user's link in a shared folder"),
    QT_TRANSLATE_NOOP("IoResult", "cannot restore the file"),
    QT_TRANSLATE_NOOP("IoResult", "no save of it was interrupted"),
    QT_TRANSLATE_NOOP("IoResult", "cannot remove the journal of the file"),
    QT_TRANSLATE_NOOP("IoResult", "cannot keep a recovery copy"),
    QT_TRANSLATE_NOOP("IoResult", "cannot remove the recovery copy"),
    QT_TRANSLATE_NOOP("IoResult", "the file was saved, but no backup could be kept"),
    QT_TRANSLATE_NOOP("IoResult", "the file was saved, but its backup may not be on disk yet"),
    QT_TRANSLATE_NOOP("IoResult", "the file was saved, but a copy of its old content is left"),
};

// `phrase` translated; a phrase the list lacks is shown as it is.
QString phrase(const char* phrase) {
    // Compares contents, not pointers, since equal literals in different source files may have
    // different addresses. The argument must not be null; callers test for that first.
    for (const char* known : kPhrases) {
        if (std::strcmp(known, phrase) == 0) {
            return QCoreApplication::translate(kContext, phrase);
        }
    }
    return QString::fromUtf8(phrase);
}

} // namespace

// A message as a sentence: its first letter a capital.
static QString sentence(QString text) {
    // Empty text stays empty, so a caller can still test for "nothing to say".
    if (!text.isEmpty() && text.front().isLower()) {
        text.front() = text.front().toUpper();
    }
    return text;
}

// Joins action and cause: "cannot write the file in %1" with subject "/tmp" and system text "No
// space left on device" gives "cannot write the file in /tmp: No space left on device".
static QString errorPhrase(const pinbox::IoResult& failure) {
    QString doing;
    if (failure.doing != nullptr) {
        doing = phrase(failure.doing);
        // Filled in after translation, because the lookup needs the phrase with its "%1" intact.
        // Only the action takes the subject; a "%1" in a cause would be shown literally.
        if (doing.contains(QLatin1String("%1"))) {
            doing = doing.arg(QString::fromStdString(failure.subject));
        }
    }
    // A phrase for the cause wins over the system text, which is in the locale's encoding rather
    // than UTF-8.
    QString cause = failure.cause != nullptr ? phrase(failure.cause)
                                             : QString::fromLocal8Bit(failure.systemText);
    if (doing.isEmpty() && cause.isEmpty()) {
        return QString::fromStdString(failure.reason);
    }
    // At most one part has text here, so joining them yields it without a stray colon.
    if (doing.isEmpty() || cause.isEmpty()) {
        return doing + cause;
    }
    // Both values go into one arg call, so a "%2" inside a path in the first is not taken for a
    // placeholder.
    return QCoreApplication::translate(kContext, "%1: %2").arg(doing, cause);
}

QString errorText(const pinbox::IoResult& failure) {
    return sentence(errorPhrase(failure));
}

QString warningText(const pinbox::IoResult& saved) {
    if (saved.warningPhrase == nullptr) {
        return sentence(QString::fromStdString(saved.warning));
    }
    return sentence(
        QCoreApplication::translate(kContext, "%1: %2")
            .arg(phrase(saved.warningPhrase), QString::fromLocal8Bit(saved.systemText)));
}

// The path is decoded as a file name and kept outside the capitalising, so its first letter is
// shown as it is on disk.
QString fileErrorText(const std::string& path, const pinbox::IoResult& failure) {
    return QStringLiteral("%1\n%2").arg(QFile::decodeName(path.c_str()), errorText(failure));
}
