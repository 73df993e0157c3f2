#!/bin/sh
# `carcrash play --record` and then `carcrash replay`: the replay prints the session's log byte
# for byte, as text and as JSON lines (with the ads SDK's trace), also from a settings file an
# earlier session left.
set -eu
carcrash=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cat > "$work/input" << 'EOF_INPUT'
state
click Canvas/ColourButton
click Canvas/ColourPanel/Red
click Canvas/Play
wait-scene Sehir
drive 1 0
wait 4
click Nowhere
state
quit
EOF_INPUT
for format in text json; do
    trace=$([ $format = json ] && echo --trace-ads || true)
    "$carcrash" --log-format $format $trace --settings "$work/settings.txt" play \
        --record "$work/$format.rec" < "$work/input" > "$work/played.$format"
    "$carcrash" --log-format $format replay "$work/$format.rec" > "$work/replayed.$format"
    cmp "$work/played.$format" "$work/replayed.$format"
    grep -q "Nowhere" "$work/replayed.$format"
    [ $format = text ] || grep -q '"kind":"ads"' "$work/replayed.$format"
done
# The recording says how the game was played: an option that says otherwise is refused.
status=0
"$carcrash" replay "$work/text.rec" --seed 3 2> "$work/refused" > /dev/null || status=$?
[ $status -eq 2 ] && grep -q "replay takes --seed from the recording" "$work/refused"
echo "record and replay: the same log, as text and as JSON"
