#!/bin/sh
# The node build of carcrash prints what the native build prints, byte for byte, and exits with
# the same status: every scenario, the demo, check, components, --version, and a recorded session
# replayed by the other build.
#   tests/web/same_logs.sh NATIVE_CARCRASH WEB_CARCRASH [WORK_DIR]
set -u
native=$1
web=$2
work=${3:-$(mktemp -d)}
content=$(cd "$(dirname "$0")/../../content" && pwd)
mkdir -p "$work"
failures=0

# same NAME ARGS...: both builds run ARGS with fresh settings; their output and status must agree.
same() {
    name=$1
    shift
    for build in native web; do
        rm -f "$work/$name.$build.settings"
        eval program=\$$build
        "$program" --content "$content" --settings "$work/$name.$build.settings" "$@" \
            > "$work/$name.$build.out" 2>&1 < "$work/input"
        echo $? > "$work/$name.$build.status"
    done
    if cmp -s "$work/$name.native.out" "$work/$name.web.out" &&
        cmp -s "$work/$name.native.status" "$work/$name.web.status"; then
        echo "same: $name ($(wc -l < "$work/$name.native.out") lines, status $(cat "$work/$name.native.status"))"
    else
        echo "DIFFERENT: $name"
        diff "$work/$name.native.out" "$work/$name.web.out" | head -20
        diff "$work/$name.native.status" "$work/$name.web.status"
        failures=$((failures + 1))
    fi
}

: > "$work/input"
for scenario in "$content"/scenarios/*.scn; do
    same "run-$(basename "$scenario" .scn)" run "$scenario"
done
same demo demo
same demo-json --log-format json --trace-ads demo
same check check
same components components
same components-markdown components --markdown
same version --version
same seed --seed 12345 run "$content/scenarios/demo.scn"

cat > "$work/input" << 'EOF_INPUT'
state
click Canvas/ColourButton
click Canvas/ColourPanel/Red
click Canvas/Play
wait-scene Sehir
drive 1 0.25
wait 3
drive 0.5 -1
wait 3
state
quit
EOF_INPUT
same play play --record "$work/session.rec"
: > "$work/input"
# Each build replays the session the other recorded.
for pair in "native web" "web native"; do
    set -- $pair
    eval recorder=\$$1 player=\$$2
    "$recorder" --content "$content" --settings "$work/rec.$1.settings" play --record "$work/session.$1.rec" \
        < /dev/null > /dev/null 2>&1
    "$recorder" --content "$content" replay "$work/session.$1.rec" > "$work/replay.$1.$1" 2>&1
    "$player" --content "$content" replay "$work/session.$1.rec" > "$work/replay.$1.$2" 2>&1
    if cmp -s "$work/replay.$1.$1" "$work/replay.$1.$2"; then
        echo "same: recorded by $1, replayed by $2"
    else
        echo "DIFFERENT: recorded by $1, replayed by $2"
        diff "$work/replay.$1.$1" "$work/replay.$1.$2" | head -20
        failures=$((failures + 1))
    fi
done
[ $failures -eq 0 ] || { echo "$failures logs differ (outputs in $work)"; exit 1; }
