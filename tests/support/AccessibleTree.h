// Reading a window as an assistive tool does: its accessible tree walked through Qt's interfaces.
#pragma once

#include "Accessibility.h"

#include <QAccessible>
#include <QString>
#include <QWidget>
#include <utility>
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

// What the game sends to assistive tools while it lives: each event with its object's role and
// name at that moment, in order. One at a time.
class SentToReaders {
public:
    struct Sent {
        QAccessible::Event type;
        QObject* object;
        QAccessible::Role role;
        QString name;
    };

    SentToReaders() {
        Log().clear();
        previous_ = access::SetSentHook(&Record);
    }
    ~SentToReaders() { access::SetSentHook(std::move(previous_)); }
    SentToReaders(const SentToReaders&) = delete;
    SentToReaders& operator=(const SentToReaders&) = delete;

    const std::vector<Sent>& All() const { return Log(); }
    void Clear() { Log().clear(); }
    // The names of the objects of `role` that were sent `type`, in order.
    QStringList Names(QAccessible::Event type, QAccessible::Role role) const {
        QStringList names;
        for (const Sent& sent : Log()) {
            if (sent.type == type && sent.role == role) {
                names << sent.name;
            }
        }
        return names;
    }
    // What a reader hears on its own: the notifications shown.
    QStringList Spoken() const { return Names(QAccessible::ObjectShow, QAccessible::Notification); }
    // The objects given the focus, by role and name ("Button Zatvori" as "Zatvori").
    QStringList Focused() const {
        QStringList names;
        for (const Sent& sent : Log()) {
            if (sent.type == QAccessible::Focus) {
                names << sent.name;
            }
        }
        return names;
    }

private:
    static std::vector<Sent>& Log() {
        static std::vector<Sent> log;
        return log;
    }
    static void Record(QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        Log().push_back({event->type(), event->object(),
                         iface != nullptr ? iface->role() : QAccessible::NoRole,
                         iface != nullptr ? iface->text(QAccessible::Name) : QString()});
    }

    access::SentHook previous_;
};

} // namespace trivel::test
