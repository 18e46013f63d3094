#!/usr/bin/python3
# atspi-dump.py [APP]: prints the accessibility tree of a running application (default "Solvaro trivel", the game) as
# a screen reader sees it over AT-SPI: one line per object with its role, name, description and the
# states that matter. Needs the accessibility bus (at-spi2-core) and python3-pyatspi; the game
# exposes itself when started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
import sys

import pyatspi

SHOWN_STATES = {
    pyatspi.STATE_CHECKED: "checked",
    pyatspi.STATE_PRESSED: "pressed",
    pyatspi.STATE_EDITABLE: "editable",
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_MODAL: "modal",
}


def find_app(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def describe(node):
    states = node.getState()
    flags = [text for state, text in SHOWN_STATES.items() if states.contains(state)]
    if not states.contains(pyatspi.STATE_ENABLED) and not states.contains(pyatspi.STATE_SENSITIVE):
        flags.append("disabled")
    if not states.contains(pyatspi.STATE_SHOWING):
        flags.append("not showing")
    line = f"{node.getRoleName()} {node.name!r}"
    if node.description:
        line += f" ({node.description})"
    if flags:
        line += " [" + ", ".join(flags) + "]"
    return line


def dump(node, depth=0, out=sys.stdout):
    out.write("  " * depth + describe(node) + "\n")
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            dump(child, depth + 1, out)


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "Solvaro trivel"
    app = find_app(name)
    if app is None:
        sys.exit(f"atspi-dump: no application {name!r} on the accessibility bus")
    dump(app)


if __name__ == "__main__":
    main()
