/*
 * Makes the handles between panes usable from the keyboard and readable by a screen reader.
 * PaneSplitter creates a PaneHandle for each gap, gives one the focus on command and remembers
 * which widget had it before. The focused handle turns keys into moves, passes Tab on to the next
 * visible handle and hands the focus back on Escape or Enter. An accessible interface reports each
 * handle as a separator whose value is the size of the pane before it.
 */
#include "window/PaneSplitter.h"

#include "framework/FrameWindow.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kLinesPerPage = 5;

// A handle is a separator whose value is the size of the pane before it.
class PaneHandleAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit PaneHandleAccessible(PaneHandle* handle)
        : QAccessibleWidget(handle, QAccessible::Separator) {}

    // The value interface is a second base class at another address within the object. The cast
    // adjusts the pointer before it is returned as void*, which a bare this would not do.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The View menu's command gives it the focus.
        state.focusable = true;
        return state;
    }

    QVariant currentValue() const override { return paneHandle()->sizeBefore(); }
    void setCurrentValue(const QVariant& value) override {
        paneHandle()->setSizeBefore(value.toInt());
    }
    // The pane before can grow at most to what the two neighbours share: with panes of 200 and 300
    // the value is 200 and the maximum 500.
    QVariant maximumValue() const override { return paneHandle()->sizeBeside(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return paneHandle()->lineStep(); }

private:
    PaneHandle* paneHandle() const { return static_cast<PaneHandle*>(widget()); }
};

// Returning null tells Qt that this factory does not serve the object, so other QSplitterHandle
// objects keep their usual interface.
QAccessibleInterface* handleFactory(const QString& className, QObject* object) {
    // PaneHandle has no meta-object of its own: it is known by its type.
    if (className == QLatin1String("QSplitterHandle")) {
        if (auto* handle = dynamic_cast<PaneHandle*>(object)) {
            return new PaneHandleAccessible(handle);
        }
    }
    return nullptr;
}

} // namespace

PaneHandle::PaneHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent) {
    // A static local is initialised once, so the first handle installs the factory and later ones
    // do not install it again.
    static const bool installed = (QAccessible::installFactory(handleFactory), true);
    static_cast<void>(installed);
}

// Handle i stands before pane i, so the pane it resizes has index i - 1. The cast is needed
// because indexOf takes a pointer to non-const.
int PaneHandle::indexInSplitter() const {
    return splitter()->indexOf(const_cast<PaneHandle*>(this));
}

int PaneHandle::sizeBefore() const {
    const QList<int> sizes = splitter()->sizes();
    // value() gives 0 for an index outside the list, so handle 0, which has no pane before it,
    // reports 0.
    return sizes.value(indexInSplitter() - 1);
}

int PaneHandle::sizeBeside() const {
    const QList<int> sizes = splitter()->sizes();
    return sizes.value(indexInSplitter() - 1) + sizes.value(indexInSplitter());
}

// Turns a size into a shift: from 200 to 260 the handle moves by 60.
void PaneHandle::setSizeBefore(int size) {
    moveBy(size - sizeBefore());
}

int PaneHandle::lineStep() const {
    return std::max(1, fontMetrics().height());
}

void PaneHandle::moveBy(int delta) {
    const int at = orientation() == Qt::Vertical ? y() : x();
    // closestLegalPosition holds the target to what the neighbouring panes' size limits allow, so
    // a large step stops at the limit.
    moveSplitter(closestLegalPosition(at + delta));
}

void PaneHandle::keyPressEvent(QKeyEvent* event) {
    // The cast relies on PaneSplitter::createHandle being what makes these handles.
    auto* panes = static_cast<PaneSplitter*>(splitter());
    const bool vertical = orientation() == Qt::Vertical;
    const int line = lineStep();
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        // Only the arrows along the splitter's direction move the handle. In a vertical splitter
        // Up gives true == true and moves, while Left gives false == true and does not; in a
        // horizontal one it is the other way round. The unused arrows are still accepted below and
        // go no further.
        if ((event->key() == Qt::Key_Up) == vertical) {
            moveBy(-line);
        }
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        if ((event->key() == Qt::Key_Down) == vertical) {
            moveBy(line);
        }
        break;
    case Qt::Key_PageUp:
        moveBy(-kLinesPerPage * line);
        break;
    case Qt::Key_PageDown:
        moveBy(kLinesPerPage * line);
        break;
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        panes->returnFocus();
        break;
    default:
        QSplitterHandle::keyPressEvent(event);
        // Returns before accept(), so the base class decides what happens to keys not handled
        // here.
        return;
    }
    event->accept();
}

// Tab and Shift+Tab go round the handles. Returning true keeps Qt from moving the focus on to a
// pane.
bool PaneHandle::focusNextPrevChild(bool next) {
    static_cast<PaneSplitter*>(splitter())->focusNextHandle(this, next ? 1 : -1);
    return true;
}

void PaneHandle::focusOutEvent(QFocusEvent* event) {
    QSplitterHandle::focusOutEvent(event);
    // Only the command gives a handle the focus; clicks and Tab do not.
    setFocusPolicy(Qt::NoFocus);
    update();
}

void PaneHandle::paintEvent(QPaintEvent* event) {
    QSplitterHandle::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
    }
}

PaneSplitter::PaneSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent) {
    // A screen reader speaks the new size, of a handle moved by key or by
    // the mouse.
    connect(this, &QSplitter::splitterMoved, this, [this](int, int index) {
        auto* moved = static_cast<PaneHandle*>(handle(index));
        if (moved != nullptr && accessibleListening()) {
            QAccessibleValueChangeEvent event(moved, moved->sizeBefore());
            notifyAccessible(event);
        }
    });
}

QSplitterHandle* PaneSplitter::createHandle() {
    return new PaneHandle(orientation(), this);
}

PaneHandle* PaneSplitter::focusedHandle() const {
    for (int i = 1; i < count(); ++i) {
        if (handle(i)->hasFocus()) {
            return static_cast<PaneHandle*>(handle(i));
        }
    }
    return nullptr;
}

// Given again while a handle has the focus, the command goes to the next handle. The widget to
// return to is noted only on the way in; otherwise a handle would be stored in its place.
void PaneSplitter::focusHandle() {
    if (PaneHandle* focused = focusedHandle()) {
        focusNextHandle(focused, 1);
        return;
    }
    m_returnFocus = QApplication::focusWidget();
    focus(1);
}

void PaneSplitter::focusNextHandle(const PaneHandle* from, int step) {
    // The first handle, before the first pane, never shows.
    const int handles = count() - 1;
    if (handles <= 0) {
        return;
    }
    int index = from != nullptr ? indexOf(const_cast<PaneHandle*>(from)) : 0;
    for (int tried = 0; tried < handles; ++tried) {
        // Handles count from 1, so the sum is shifted to start at 0, wrapped and shifted back.
        // With two handles, a step of 1 from 2 gives (2 - 1 + 1 + 2) % 2 + 1 = 1, and a step of -1
        // from 1 gives (1 - 1 - 1 + 2) % 2 + 1 = 2. Adding handles keeps the left side of % from
        // going negative.
        index = (index - 1 + step + handles) % handles + 1;
        if (handle(index)->isVisible()) {
            focus(index);
            return;
        }
    }
}

void PaneSplitter::focus(int index) {
    QSplitterHandle* target = handle(index);
    if (target == nullptr) {
        return;
    }
    // A hidden handle passes the request on. The two methods do not call each other endlessly,
    // because focusNextHandle calls back only for a visible handle and gives up after one round.
    if (!target->isVisible()) {
        focusNextHandle(static_cast<PaneHandle*>(target), 1);
        return;
    }
    // Holds only while the handle has the focus; focusOutEvent sets the policy back.
    target->setFocusPolicy(Qt::StrongFocus);
    target->setFocus(Qt::ShortcutFocusReason);
    target->update();
}

void PaneSplitter::returnFocus() {
    QWidget* target = m_returnFocus;
    m_returnFocus = nullptr;
    // The remembered widget may have been hidden or disabled meanwhile, or there may be none; the
    // first pane then takes the focus.
    if (target == nullptr || !target->isVisible() || !target->isEnabled()) {
        target = widget(0);
    }
    if (target != nullptr) {
        target->setFocus(Qt::OtherFocusReason);
    }
}
