#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The language of the window: Japanese when the first language the user asks
// for that Pinbox has is Japanese, else English, its source language.
namespace language {

inline constexpr const char* kJapanese = "ja";
inline constexpr const char* kEnglish = "en";

// Reads one environment variable; null when it is not set.
using Environment = std::function<const char*(const char* name)>;

// The languages asked for, most wanted first, read as gettext reads them:
// the colon list LANGUAGE, unless the locale (LC_ALL, LC_MESSAGES, LANG,
// the first one set) is C or POSIX; then that locale.
QStringList requested(const Environment& environment);

// "ja" or "en" for `requested`.
QString choose(const QStringList& requested);

// Replaces the translations in use by those of `language`, Pinbox's own and
// Qt's (its dialogs and buttons); before any widget is made, whose texts are
// translated as it is made.
void install(const QString& language);

// The language last installed; English before any.
QString current();

} // namespace language
