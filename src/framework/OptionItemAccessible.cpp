/*
 * Supplies accessible objects for checkable actions in menus. Once the factory is installed, Qt
 * calls it for objects that need an interface; it picks the menu that the action belongs to and
 * returns an item for the pair. The item keeps no copy of any state: name, check, place and
 * enabled state are read from the menu and the action at each question, so they are current
 * whenever they are asked for.
 */
#include "framework/OptionItemAccessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace {

// An option that is off, as its menu item describes it.
constexpr const char* kOptionOff = QT_TRANSLATE_NOOP("keys", "Off");

// A checkable item of a menu, told as Qt tells its menu items, with "off"
// as its description while it is not checked.
class OptionItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    OptionItemAccessible(QMenu* menu, QAction* action) : m_menu(menu), m_action(action) {}

    // The guarded pointers turn null when Qt deletes the menu or the action, and the item then
    // reports itself invalid.
    bool isValid() const override { return m_menu != nullptr && m_action != nullptr; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override {
        return m_menu != nullptr ? m_menu->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_menu);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            // As Qt names its items: the access key's ampersand dropped.
            QString name = m_action->text();
            // A doubled ampersand stands for a real one, so it is set aside under a control
            // character while the single ones are removed: "R&&D &View" becomes "R&D View".
            name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            name.remove(u'&');
            name.replace(u'\x01', u'&');
            return name;
        }
        // Only the off state is described; an empty description means that the option is on.
        case QAccessible::Description:
            return m_action->isChecked() ? QString()
                                         : QCoreApplication::translate("keys", kOptionOff);
        case QAccessible::Accelerator:
            return m_action->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        // The geometry is relative to the menu, while assistive technology expects screen
        // coordinates.
        const QRect item = m_menu->actionGeometry(m_action);
        return {m_menu->mapToGlobal(item.topLeft()), item.size()};
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.focused = m_menu->activeAction() == m_action;
        state.disabled = !m_action->isEnabled();
        // An item in a closed menu counts as invisible even when its action is visible.
        state.invisible = !m_action->isVisible() || !m_menu->isVisible();
        state.checkable = true;
        state.checked = m_action->isChecked();
        return state;
    }
    // The cast matters: with two base classes, the action interface lies at another address than
    // the object, and a void pointer would lose the difference.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // A disabled item offers no actions, in step with doAction(), which ignores them.
    QStringList actionNames() const override {
        return m_action->isEnabled() ? QStringList{pressAction(), toggleAction()} : QStringList();
    }
    // Press and toggle lead to the same trigger(), which also updates the check of a checkable
    // action. The item is made the active one first, as if it had been reached by key or mouse.
    void doAction(const QString& name) override {
        if (m_action->isEnabled() && (name == pressAction() || name == toggleAction())) {
            m_menu->setActiveAction(m_action);
            m_action->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

// Null declines the object and leaves it to Qt's other factories. That happens for anything but a
// checkable action, and for an action that is in no menu.
QAccessibleInterface* optionItemFactory(const QString& className, QObject* object) {
    auto* action = className == QLatin1String("QAction") ? qobject_cast<QAction*>(object) : nullptr;
    if (action == nullptr || !action->isCheckable()) {
        return nullptr;
    }
    // An action shared by several menus is the item of the one open.
    QMenu* first = nullptr;
    for (QObject* owner : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner)) {
            if (menu->isVisible()) {
                return new OptionItemAccessible(menu, action);
            }
            // Remembers the first menu found, in case none of them is open.
            first = first != nullptr ? first : menu;
        }
    }
    return first != nullptr ? new OptionItemAccessible(first, action) : nullptr;
}

} // namespace

void installOptionItemAccessibility() {
    // A static local is initialised once, so repeated calls do not install the factory again; the
    // comma expression only gives the void call a value.
    static const bool installed = (QAccessible::installFactory(optionItemFactory), true);
    static_cast<void>(installed);
}
