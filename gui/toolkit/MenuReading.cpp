// The accessible interfaces of the menus marked with ReadMenuItems and of their items.
#include "MenuReading.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

namespace trivel::access {

namespace {

// The dynamic property ReadMenuItems sets on a menu; Marked reads it back at every query rather
// than storing a list of menus.
const char* const ReadProperty = "trivelReadMenuItems";

// A menu is marked, or is a submenu of a marked one (added before or after the mark).
bool Marked(const QMenu* menu) {
    // A null pointer here also comes from casting a holder that is not a QMenu, such as a menu
    // bar, which ends that branch of the search.
    if (menu == nullptr) {
        return false;
    }
    if (menu->property(ReadProperty).toBool()) {
        return true;
    }
    // Climbs through every widget that shows this menu's opening action, so a submenu counts as
    // marked while any menu above it carries the property, whichever was added first.
    for (QObject* holder : menu->menuAction()->associatedObjects()) {
        if (Marked(qobject_cast<QMenu*>(holder))) {
            return true;
        }
    }
    return false;
}

// The marked menu that shows `action`, or nullptr when no marked menu does.
QMenu* MarkedOwner(const QAction* action) {
    // The first marked menu among the action's holders becomes the owner, so an action shown both
    // in a marked and in an unmarked menu is still read through the marked one.
    for (QObject* object : action->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(object);
        if (Marked(menu)) {
            return menu;
        }
    }
    return nullptr;
}

// An item's text as read: the mnemonic marks dropped, a doubled one kept as the character.
QString WithoutMnemonics(const QString& text) {
    // Example: "&Otvori" reads "Otvori", "A && B" reads "A & B", and a lone "&" at the very end is
    // dropped by the break.
    QString read;
    read.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping the ampersand and copying the next character unchanged is what keeps the second
        // of a doubled pair.
        if (text[i] == u'&') {
            ++i;
            if (i == text.size()) {
                break;
            }
        }
        read += text[i];
    }
    return read;
}

// The interface of the widget in `container` that is `object`'s, found through the container's
// own children (the menu bar's items are Qt's own).
QAccessibleInterface* ChildFor(QWidget* container, QObject* object) {
    // MenuInterface::parent uses this to reach the item interface the container itself hands out
    // for the opener (Qt's own for a menu bar), instead of making another one here.
    QAccessibleInterface* outer = QAccessible::queryAccessibleInterface(container);
    if (outer == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < outer->childCount(); ++i) {
        QAccessibleInterface* child = outer->child(i);
        if (child != nullptr && child->object() == object) {
            return child;
        }
    }
    return nullptr;
}

// The interface of one item of a marked menu, made by MenuInterfaces; its guarded pointers make
// isValid false once either the action or its menu is destroyed.
class MenuItemInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemInterface(QAction* action, QMenu* owner) : action_(action), owner_(owner) {}

    bool isValid() const override { return !action_.isNull() && !owner_.isNull(); }
    QObject* object() const override { return action_; }
    QWindow* window() const override {
        return owner_ != nullptr ? owner_->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(owner_);
    }
    // An item that opens a submenu has that submenu as its only child, at index 0, and
    // MenuInterface::parent leads back to this item, so tools can walk down and up the same path.
    QAccessibleInterface* child(int index) const override {
        return index == 0 && action_->menu() != nullptr
                   ? QAccessible::queryAccessibleInterface(action_->menu())
                   : nullptr;
    }
    int childCount() const override { return action_->menu() != nullptr ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && action_->menu() != nullptr && child->object() == action_->menu()
                   ? 0
                   : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // The accelerator prefers the action's shortcut; without one it falls back to the mnemonic in
    // the text, so "&Otvori" gives the native text of Alt+O.
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return WithoutMnemonics(action_->text());
        case QAccessible::Description:
            return action_->statusTip();
        case QAccessible::Accelerator:
            if (!action_->shortcut().isEmpty()) {
                return action_->shortcut().toString(QKeySequence::NativeText);
            }
            return QKeySequence::mnemonic(action_->text()).toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    // Every text comes from the action itself, so setting one does nothing.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        // actionGeometry is in the menu's own coordinates and tools expect screen ones; an item
        // with no valid place gives an empty rectangle.
        const QRect place = owner_->actionGeometry(action_);
        return place.isValid() ? QRect(owner_->mapToGlobal(place.topLeft()), place.size())
                               : QRect();
    }

    QAccessible::Role role() const override {
        if (action_->isSeparator()) {
            return QAccessible::Separator;
        }
        // A checkable item in a group whose policy is anything but None reads as a radio button;
        // one with no group, or a non-exclusive group, reads as a check box.
        if (action_->isCheckable()) {
            const QActionGroup* group = action_->actionGroup();
            const bool exclusive =
                group != nullptr && group->exclusionPolicy() != QActionGroup::ExclusionPolicy::None;
            return exclusive ? QAccessible::RadioButton : QAccessible::CheckBox;
        }
        return QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        // An item is invisible while either its menu is closed or the action itself is hidden.
        if (!owner_->isVisible() || !action_->isVisible()) {
            state.invisible = true;
        }
        if (owner_->activeAction() == action_) {
            state.focused = true;
        }
        // Separators are reported disabled along with disabled actions.
        if (action_->isSeparator() || !action_->isEnabled()) {
            state.disabled = true;
        }
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        return state;
    }

    // Only the action interface is offered; any other interface type gives nullptr.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    // A submenu opener offers only showing its menu; a checkable item offers toggle as well as
    // press, and doAction triggers the action for either name.
    QStringList actionNames() const override {
        if (action_->menu() != nullptr) {
            return {showMenuAction()};
        }
        return action_->isCheckable() ? QStringList{pressAction(), toggleAction()}
                                      : QStringList{pressAction()};
    }
    // A disabled item ignores every action name.
    void doAction(const QString& name) override {
        if (!action_->isEnabled()) {
            return;
        }
        if (name == showMenuAction()) {
            // Showing the menu makes the opener the owning menu's active action rather than
            // triggering it.
            owner_->setActiveAction(action_);
        } else if (name == pressAction() || name == toggleAction()) {
            action_->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        // Key bindings are reported only for the press action, and only when an accelerator
        // exists.
        const QString keys = text(QAccessible::Accelerator);
        return name == pressAction() && !keys.isEmpty() ? QStringList{keys} : QStringList{};
    }

private:
    QPointer<QAction> action_;
    QPointer<QMenu> owner_;
};

// A marked menu: its items are ours, and it finds them by index both ways whatever their role
// (Qt's own menu knows only menu items and separators).
class MenuInterface : public QAccessibleWidget {
public:
    explicit MenuInterface(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    // Every action counts as a child, separators and hidden ones included, so indexes here and in
    // indexOfChild both match Menu()->actions().
    int childCount() const override { return int(Menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = Menu()->actions();
        return index >= 0 && index < actions.size()
                   ? QAccessible::queryAccessibleInterface(actions[index])
                   : nullptr;
    }
    // An interface whose object is not a QAction casts to nullptr, which indexOf reports as -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr
                   ? int(Menu()->actions().indexOf(qobject_cast<QAction*>(child->object())))
                   : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Tools pass screen coordinates, so the point is mapped into the menu before actionAt.
        QAction* action = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(x, y)));
        return action != nullptr ? QAccessible::queryAccessibleInterface(action) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        QAction* active = Menu()->activeAction();
        return active != nullptr ? QAccessible::queryAccessibleInterface(active) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        // Only an empty Name falls back to the window title; other texts pass through unchanged.
        const QString told = QAccessibleWidget::text(t);
        return told.isEmpty() && t == QAccessible::Name ? Menu()->windowTitle() : told;
    }
    // A submenu's parent is the item that opens it, in the menu or menu bar that shows that item.
    QAccessibleInterface* parent() const override {
        // A holder counts only if it is a menu or menu bar that lists the opener among its own
        // actions; the first one whose interface has a child for the opener wins, else the
        // widget's usual parent is used.
        QAction* opener = Menu()->menuAction();
        for (QObject* object : opener->associatedObjects()) {
            auto* holder = qobject_cast<QWidget*>(object);
            const bool menuLike = qobject_cast<QMenu*>(holder) != nullptr ||
                                  qobject_cast<QMenuBar*>(holder) != nullptr;
            if (menuLike && holder->actions().contains(opener)) {
                if (QAccessibleInterface* item = ChildFor(holder, opener)) {
                    return item;
                }
            }
        }
        return QAccessibleWidget::parent();
    }

private:
    // The cast holds because MenuInterfaces makes this interface only for a QMenu.
    QMenu* Menu() const { return static_cast<QMenu*>(widget()); }
};

// Qt calls this factory for objects it needs an interface for; returning nullptr leaves unmarked
// menus and actions to Qt's own interfaces.
QAccessibleInterface* MenuInterfaces(const QString& className, QObject* object) {
    if (className == QLatin1String("QMenu")) {
        auto* menu = qobject_cast<QMenu*>(object);
        return Marked(menu) ? new MenuInterface(menu) : nullptr;
    }
    if (className == QLatin1String("QAction")) {
        auto* action = qobject_cast<QAction*>(object);
        // An action with no marked owner stays with Qt.
        QMenu* owner = action != nullptr ? MarkedOwner(action) : nullptr;
        return owner != nullptr ? new MenuItemInterface(action, owner) : nullptr;
    }
    return nullptr;
}

} // namespace

void ReadMenuItems(QMenu* menu) {
    // The function-local static installs the factory once, on the first call, however many menus
    // are later marked.
    static const bool installed = [] {
        QAccessible::installFactory(&MenuInterfaces);
        return true;
    }();
    (void)installed;
    // Only the top menu is marked; its submenus, present or added later, are found through Marked
    // each time Qt asks.
    menu->setProperty(ReadProperty, true);
}

} // namespace trivel::access
