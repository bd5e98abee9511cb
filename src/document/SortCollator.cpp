#include "document/SortCollator.h"

#include <QLocale>

QCollator sortCollator() {
    // The C locale has no collation of its own, not even for numbers, so it
    // sorts as English does.
    QLocale locale;
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator collator{locale};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}
