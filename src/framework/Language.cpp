/*
 * Picks between Japanese and English and loads the matching translators. The calls build on each
 * other: requested() reads the environment into a list, choose() reduces it to one name, and
 * install() puts that name into effect and keeps it for current(). The translators live in this
 * file's globals, since the application does not take ownership of those installed in it.
 */
#include "framework/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>
#include <memory>

namespace language {
namespace {

std::unique_ptr<QTranslator> g_own;
std::unique_ptr<QTranslator> g_qt;
QString g_current = QString::fromLatin1(kEnglish);

// "ja_JP.UTF-8@mod" -> "ja".
QString languageOf(const QString& entry) {
    // The modifier and the encoding go first, then the country, after either separator: "en-GB"
    // gives "en".
    QString name = entry.section(u'@', 0, 0).section(u'.', 0, 0);
    return name.section(u'_', 0, 0).section(u'-', 0, 0).toLower();
}

} // namespace

QStringList requested(const Environment& environment) {
    auto value = [&environment](const char* name) {
        const char* text = environment(name);
        return text != nullptr ? QString::fromLocal8Bit(text) : QString();
    };
    QString locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        // A variable set to an empty text counts as unset, and the next one is tried.
        if (!locale.isEmpty()) {
            break;
        }
    }
    const bool plain = locale.isEmpty() || locale == u"C" || locale == u"POSIX";
    QStringList requested;
    if (!plain) {
        // The locale comes last, as a fallback: LANGUAGE "fr:ja" with LANG "en_US.UTF-8" gives fr,
        // ja, en_US.UTF-8, from which choose() takes "ja".
        requested = value("LANGUAGE").split(u':', Qt::SkipEmptyParts);
        requested.append(locale);
    }
    return requested;
}

QString choose(const QStringList& requested) {
    for (const QString& entry : requested) {
        const QString name = languageOf(entry);
        if (name == QLatin1String(kJapanese) || name == QLatin1String(kEnglish)) {
            return name;
        }
    }
    return QString::fromLatin1(kEnglish);
}

void install(const QString& name) {
    // The old translators leave the application before they are deleted, so a second call starts
    // from none.
    for (std::unique_ptr<QTranslator>* translator : {&g_own, &g_qt}) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
    g_current = name == QLatin1String(kJapanese) ? name : QString::fromLatin1(kEnglish);
    if (g_current == QLatin1String(kEnglish)) {
        return; // the texts' own language
    }
    auto own = std::make_unique<QTranslator>();
    // Ownership moves to the global only after a successful load; otherwise the translator is
    // deleted here, never installed.
    if (own->load(QStringLiteral(":/i18n/pinbox_%1.qm").arg(g_current))) {
        QCoreApplication::installTranslator(own.get());
        g_own = std::move(own);
    }
    // Qt's own may be missing; its dialogs then stay in English.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_%1").arg(g_current),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        g_qt = std::move(qt);
    }
}

QString current() {
    return g_current;
}

} // namespace language
