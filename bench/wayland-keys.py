#!/usr/bin/python3
# wayland-keys.py PROGRAM_FOLDER TRIALS: run by wayland-keys.sh inside Weston (nested in Xvfb) with the
# accessibility bus. Plays the one title "STARI GRAD" to its notice, closes the notice with Enter
# and types the first five letters of the next title at once; then counts over AT-SPI how many of
# them the game played. Prints one line per trial and the totals.
import os
import subprocess
import sys
import time

import pyatspi

folder, trials = sys.argv[1], int(sys.argv[2])
after_close = ["s", "t", "a", "r", "i"]


def key(*names, delay_ms=40):
    subprocess.run(["xdotool", "key", "--delay", str(delay_ms), *names], check=True)


def app():
    for _ in range(100):
        for candidate in pyatspi.Registry.getDesktop(0):
            if candidate is not None and candidate.name == "Solvaro trivel":
                return candidate
        time.sleep(0.1)
    names = [a.name for a in pyatspi.Registry.getDesktop(0) if a is not None]
    sys.exit(f"wayland-keys: the game never showed on the accessibility bus (there: {names})")


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def played_letters(game):
    # The letter buttons that are checked: the letters played on the title shown.
    checked = set()
    for node in walk(game):
        if node.getRoleName() in ("push button", "toggle button") and node.getState().contains(
            pyatspi.STATE_CHECKED
        ):
            checked.add(node.name)
    return checked


def dialog_showing(game):
    # A notice still open holds the solved title's letters down: nothing of the next title played.
    return any(
        node.getRoleName() == "dialog" and node.getState().contains(pyatspi.STATE_SHOWING)
        for node in walk(game)
    )


game_process = subprocess.Popen([os.path.join(folder, "trivel")], cwd=folder)
try:
    game = app()
    time.sleep(1.0)
    sent = played = 0
    for trial in range(1, trials + 1):
        key("alt+i")  # Igra > Nova: a new game
        time.sleep(0.4)
        key("n")
        time.sleep(0.4)
        key("s", "t", "a", "r", "i", "g", delay_ms=80)
        key("d")  # the last letter: the score notice opens
        time.sleep(1.0)
        # Enter closes the notice; the letters follow 40 ms apart, as a quick player types them.
        key("Return", *after_close)
        time.sleep(2.0)
        still_open = dialog_showing(game)
        got = set() if still_open else played_letters(game) & {k.upper() for k in after_close}
        sent += len(after_close)
        played += len(got)
        note = " (the notice did not close)" if still_open else ""
        print(f"trial {trial}: {len(after_close)} keys sent after the close, {len(got)} played{note}")
        if still_open:
            key("Escape")
            time.sleep(0.5)
    print(f"total: {sent} keys sent after the notice closed, {played} played, {sent - played} lost")
finally:
    game_process.terminate()
    game_process.wait()
