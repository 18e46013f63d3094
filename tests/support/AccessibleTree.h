// Reading a window as an assistive tool does: its accessible tree walked through Qt's interfaces.
#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>
#include <vector>

namespace trivel::test {

// Every interface under `root`, depth first, root excluded.
inline std::vector<QAccessibleInterface*> ReadTree(QAccessibleInterface* root) {
    std::vector<QAccessibleInterface*> found;
    if (root == nullptr) {
        return found;
    }
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child == nullptr) {
            continue;
        }
        found.push_back(child);
        const auto below = ReadTree(child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

inline std::vector<QAccessibleInterface*> ReadTree(QWidget* window) {
    return ReadTree(QAccessible::queryAccessibleInterface(window));
}

// The objects of a role, in tree order.
inline std::vector<QAccessibleInterface*> ReadRole(QWidget* window, QAccessible::Role role) {
    std::vector<QAccessibleInterface*> found;
    for (QAccessibleInterface* node : ReadTree(window)) {
        if (node->role() == role) {
            found.push_back(node);
        }
    }
    return found;
}

// The object of a role with a name, or nullptr.
inline QAccessibleInterface* ReadNamed(QWidget* window, QAccessible::Role role,
                                       const QString& name) {
    for (QAccessibleInterface* node : ReadRole(window, role)) {
        if (node->text(QAccessible::Name) == name) {
            return node;
        }
    }
    return nullptr;
}

// The names of the objects of a role, in tree order.
inline QStringList ReadNames(QWidget* window, QAccessible::Role role) {
    QStringList names;
    for (QAccessibleInterface* node : ReadRole(window, role)) {
        names << node->text(QAccessible::Name);
    }
    return names;
}

} // namespace trivel::test
