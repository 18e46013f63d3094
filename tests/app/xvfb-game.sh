# Shared by the tests that drive the real game under a private X server (sourced, not run): a
# program folder of its own with a one-title film list (RANE), Xvfb, and the game's start and end.
# Before sourcing: source_folder (the build's program folder). Needs Xvfb and xdotool; a test
# without them is skipped (exit 77).
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skipped: no Xvfb"; exit 77; }
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

program=$work/program
mkdir "$program"
cp "$source_folder/trivel" "$program/"
printf 'RANE\n' >"$work/title.txt"
"$source_folder/trivel-films" build "$work/title.txt" "$program/Filmovi.dat" >/dev/null
# No music unless the test puts its own line here.
printf '\r\n' >"$program/Muzika.dir"

# -noreset: by default the server starts over each time its last client leaves (a game killed,
# each xdotool call), and a game started during that refuses to run: "could not connect to display".
Xvfb -displayfd 3 -ac -noreset -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

# start [COMMAND...]: starts the game (with any command put before it) and waits for its main
# window, which gets the keyboard; `game` is its pid.
game=
start() {
    QT_QPA_PLATFORM=xcb "$@" "$program/trivel" >"$work/game.log" 2>&1 &
    game=$!
    pids+=($game)
    wait_visible 1 "no main window"
    xdotool windowfocus --sync "$(xdotool search --onlyvisible --class '^Solvaro trivel$')"
    sleep 0.3
}
# How many of the game's windows show.
visible() { xdotool search --onlyvisible --class '^Solvaro trivel$' 2>/dev/null | wc -l || true; }
# wait_visible COUNT WHY: waits up to a minute for COUNT windows; fails with WHY.
wait_visible() {
    for _ in $(seq 600); do
        [ "$(visible)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "$2; the game said: $(cat "$work/game.log")"
}
# wait_ended WHAT: wants the game to end by itself within 30 s, with code 0.
wait_ended() {
    for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && fail "$1 did not end the game"
    local code=0
    wait "$game" || code=$?
    [ "$code" = 0 ] || fail "$1 ended the game with code $code: $(cat "$work/game.log")"
}
# One point: the title solved and its notice closed.
score_a_point() {
    xdotool key --delay 100 alt+i n
    xdotool key --delay 100 r a n e
    wait_visible 2 "no score notice"
    sleep 0.3
    xdotool key Return
    wait_visible 1 "the score notice stayed open"
}
# Rank N's row of the score table as hex: length, ten name bytes, filler, points.
row() { od -An -tx1 -j $((14 * ($1 - 1))) -N14 "$program/Tabela.dat" | tr -d ' \n'; }
