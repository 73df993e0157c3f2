#!/bin/sh
# The whole window on an X display: `carcrash window` starts in the garage, a click at the
# Play button's place loads the level, the arrow keys drive, Esc closes it, and it exits with 0.
# The window's title names the active scene. The session was recorded: `carcrash replay` plays
# it again headless and prints the same log. Skipped (77) without a display or without xdotool.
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
tries=0
while kill -0 $pid 2> /dev/null && [ $tries -lt 100 ]; do tries=$((tries + 1)); sleep 0.1; done
kill -0 $pid 2> /dev/null && fail "Esc did not close the window"
wait $pid
status=$?
[ $status -eq 0 ] || fail "exit status $status"
"$carcrash" replay "$settings.rec" > "$settings.replayed" || fail "the replay went another way"
cmp "$settings.log" "$settings.replayed" || fail "the replay printed another log"
echo "whole window: garage, Play, Sehir, driving, Esc, exit 0, the same log replayed"
