#!/bin/sh
# The whole window on an X display: `carcrash window` starts in the garage, a click at the
# Play button's place loads the level, the arrow keys drive, Esc pauses the level for a second
# (no frame is played meanwhile), Esc again resumes it, and Esc, Shift-Tab (to the last item,
# Quit to desktop) and Enter end it with 0. The window's title names the active scene. The
# session was recorded: `carcrash replay` plays it again headless and prints the same log, and
# the recording's frames add up to less time than the session took by about the pause.
# Skipped (77) without a display or without xdotool.
set -u
carcrash=$1
settings=$2
[ -n "${DISPLAY:-}" ] && command -v xdotool > /dev/null || { echo "no X display or no xdotool"; exit 77; }
rm -f "$settings" "$settings.rec"
# The OpenGL driver keeps allocations for the process's life; a sanitizer build must not count them.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$carcrash" --settings "$settings" window --size 1280x720 \
    --record "$settings.rec" > "$settings.log" &
pid=$!

window_named() {
    tries=0
    while [ $tries -lt 300 ]; do
        id=$(xdotool search --name "^$1\$" 2> /dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 $pid 2> /dev/null || return 1
        tries=$((tries + 1))
        sleep 0.1
    done
    return 1
}
fail() { echo "whole window: $1"; kill $pid 2> /dev/null; exit 1; }

id=$(window_named "carcrash: menu") || fail "no window showing the garage"
started=$(date +%s.%N)
sleep 0.5
# Play: bottom right, 174 px from the right and 40 px from the bottom, 180 x 72.
xdotool mousemove --window "$id" 1016 644
sleep 0.2
xdotool click 1
window_named "carcrash: Sehir" > /dev/null || fail "the level did not load after the click on Play"
sleep 0.3
xdotool keydown --window "$id" Up
sleep 1
xdotool keyup --window "$id" Up
sleep 0.3
xdotool key --window "$id" Escape
sleep 2
xdotool key --window "$id" Escape
sleep 0.3
xdotool key --window "$id" Escape
sleep 0.3
xdotool key --window "$id" shift+Tab
sleep 0.2
xdotool key --window "$id" Return
tries=0
while kill -0 $pid 2> /dev/null && [ $tries -lt 100 ]; do tries=$((tries + 1)); sleep 0.1; done
kill -0 $pid 2> /dev/null && fail "Quit to desktop did not close the window"
ended=$(date +%s.%N)
wait $pid
status=$?
[ $status -eq 0 ] || fail "exit status $status"
"$carcrash" replay "$settings.rec" > "$settings.replayed" || fail "the replay went another way"
cmp "$settings.log" "$settings.replayed" || fail "the replay printed another log"
# 2 s of the session were paused: its frames add up to well under the time the window showed.
played=$(awk '$2 == "step" { s += $3 } END { print s + 0 }' "$settings.rec")
awk -v from="$started" -v to="$ended" -v played="$played" 'BEGIN { exit !(played < to - from - 1.2) }' ||
    fail "the frames add up to $played s of the $started..$ended s the window showed: the pause did not hold the game"
grep -q '^volume.master=' "$settings" || fail "the window did not store its preferences in $settings"
echo "whole window: garage, Play, Sehir, driving, a pause, Quit to desktop, exit 0, the same log replayed"
