/*
 * Gives an item view its own palette, in which the inactive highlight is a blend of the active
 * highlight and the background, and renews that palette whenever the application's changes.
 */
#include "framework/InactiveSelection.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPalette>

namespace {

// Each channel is a weighted integer mean, rounded down: at 30 percent, 0 over 255 gives 17850 /
// 100, so 178.
QColor mixed(const QColor& a, const QColor& b, int percentOfA) {
    auto mix = [percentOfA](int x, int y) {
        return (x * percentOfA + y * (100 - percentOfA)) / 100;
    };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

void applyInactive(QAbstractItemView* view) {
    // Starting from the application's palette, not the view's own, brings in the new theme's
    // colours on a later run.
    QPalette palette = QApplication::palette(view);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     mixed(palette.color(QPalette::Active, QPalette::Highlight), base, 30));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::Text));
    view->setPalette(palette);
}

// Applies the muted selection again when the application's theme changes.
class ThemeFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ApplicationPaletteChange) {
            applyInactive(static_cast<QAbstractItemView*>(watched));
        }
        return false;
    }
};

} // namespace

void showInactiveSelection(QAbstractItemView* view) {
    applyInactive(view);
    // The view is the filter's parent and deletes it.
    view->installEventFilter(new ThemeFollower(view));
}
