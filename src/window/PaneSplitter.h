#pragma once

#include <QPointer>
#include <QSplitter>
#include <QSplitterHandle>

// The handle between two panes. Besides the mouse, it moves from the
// keyboard once PaneSplitter::focusHandle gave it the focus: the arrow keys
// along the splitter by a line, Page Up and Page Down by five, Tab and
// Shift+Tab to the next or previous handle, Escape or Enter back to where
// the focus was. It shows the focus by its colour.
class PaneHandle : public QSplitterHandle {
public:
    PaneHandle(Qt::Orientation orientation, QSplitter* parent);

    // Moves the handle by `delta` pixels, as far as the panes allow.
    void moveBy(int delta);
    // The size of the pane before the handle, and of both panes beside it.
    int sizeBefore() const;
    int sizeBeside() const;
    // Moves the handle so that the pane before it is `size` long.
    void setSizeBefore(int size);
    // The step of an arrow key, in pixels.
    int lineStep() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    int indexInSplitter() const;
};

// A splitter whose handles can be moved from the keyboard.
class PaneSplitter : public QSplitter {
public:
    explicit PaneSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Gives the focus to the first handle that shows, or, when a handle has
    // it already, to the next one; the focus returns later to the widget
    // that had it first.
    void focusHandle();
    // Focuses the next (1) or previous (-1) handle after `from`.
    void focusNextHandle(const PaneHandle* from, int step);
    // Gives the focus back to where it was before the first handle took it.
    void returnFocus();
    // The handle that has the focus, or null.
    PaneHandle* focusedHandle() const;

protected:
    QSplitterHandle* createHandle() override;

private:
    void focus(int index);

    QPointer<QWidget> m_returnFocus;
};
