/*
 * Routes mouse, keyboard and accessible presses into one activated() signal, and draws a focus
 * frame over the label. Constructing the first label installs the factory through which Qt gets
 * the accessible interface for these labels.
 */
#include "window/LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        // Only an empty name or value falls back to the label's own text, so an accessible name
        // set on the widget wins.
        if (text.isEmpty() && (t == QAccessible::Name || t == QAccessible::Value)) {
            text = static_cast<LinkLabel*>(widget())->text();
        }
        return text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == pressAction()) {
            static_cast<LinkLabel*>(widget())->activate();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }
};

QAccessibleInterface* linkFactory(const QString& className, QObject* object) {
    // Null for other classes lets Qt go on to its other factories.
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new LinkAccessible(static_cast<LinkLabel*>(object));
    }
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // A function-local static runs its initialiser once, so further labels don't install the
    // factory again.
    static const bool installed = (QAccessible::installFactory(linkFactory), true);
    static_cast<void>(installed);
    setTextFormat(Qt::PlainText);
}

void LinkLabel::activate() {
    emit activated();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter on the numeric keypad carries KeypadModifier; Ctrl+Enter goes on to QLabel.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            activate();
            // Returning leaves the event accepted, so the parent doesn't act on the key too.
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // Drawn whatever the style, which may show focus only after a Tab.
    if (hasFocus()) {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // A one-pixel outline reaches one past the width and height: a 100 by 20 label needs 99 by
        // 19.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
