#!/bin/sh
# The window comes back as it was left: moved and resized on an X display, then closed from
# the pause screen, it opens again at that place and size. Skipped (77) without a display or
# without xdotool.
set -u
carcrash=$1
settings=$2
[ -n "${DISPLAY:-}" ] && command -v xdotool > /dev/null || { echo "no X display or no xdotool"; exit 77; }
rm -f "$settings"

open_window() {
    # The OpenGL driver keeps allocations for the process's life; a sanitizer build must not count them.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$carcrash" --settings "$settings" window --mute \
        > /dev/null 2>&1 &
    pid=$!
    tries=0
    while [ $tries -lt 300 ]; do
        id=$(xdotool search --name "^carcrash: menu\$" 2> /dev/null | head -n 1)
        [ -n "$id" ] && return 0
        kill -0 $pid 2> /dev/null || return 1
        tries=$((tries + 1))
        sleep 0.1
    done
    return 1
}
fail() { echo "window placement: $1"; kill $pid 2> /dev/null; exit 1; }
quit() {
    xdotool key --window "$id" Escape
    sleep 0.3
    xdotool key --window "$id" shift+Tab
    sleep 0.2
    xdotool key --window "$id" Return
    wait $pid || fail "exit status $?"
}

open_window || fail "no window showing the garage"
sleep 0.5
xdotool windowsize "$id" 900 600
xdotool windowmove "$id" 150 90
sleep 0.5
quit
grep -q '^window.placement=150 90 900 600$' "$settings" ||
    fail "the place and size were not stored: $(grep window "$settings")"

open_window || fail "no window the second time"
sleep 0.5
geometry=$(xdotool getwindowgeometry "$id")
quit
echo "$geometry" | grep -q "Position: 150,90" || fail "the window opened elsewhere: $geometry"
echo "$geometry" | grep -q "Geometry: 900x600" || fail "the window opened at another size: $geometry"
echo "window placement: moved and resized, closed, opened again where and as it was left"
