#pragma once

#include <QLabel>

// A text that opens something, as a link does: a click, or Enter or Space
// while it has the focus, activates it, and assistive technology hears a
// link with a press action.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    LinkLabel(const QString& text, QWidget* parent);

    // What a click, Enter, Space or the accessible press action does.
    void activate();

signals:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
