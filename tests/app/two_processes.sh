#!/bin/sh
# The same scenario played in two processes goes through the same scene states frame by frame:
# nothing of a run (the physics above all) depends on addresses, threads or what the process
# met before. Each run starts from a fresh install (no stored settings).
set -eu
carcrash=$1
content=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
for scenario in "$content"/scenarios/crash.scn "$content"/scenarios/demo.scn; do
    name=$(basename "$scenario" .scn)
    for run in 1 2; do
        "$carcrash" --content "$content" --settings "$work/$name.$run.settings" \
            run "$scenario" --hashes "$work/$name.$run.hashes" > "$work/$name.$run.log"
    done
    frames=$(wc -l < "$work/$name.1.hashes")
    [ "$frames" -gt 100 ] || { echo "$name: only $frames frames hashed"; exit 1; }
    if ! cmp -s "$work/$name.1.hashes" "$work/$name.2.hashes"; then
        echo "$name: the two processes part at:"
        diff "$work/$name.1.hashes" "$work/$name.2.hashes" | head -3
        exit 1
    fi
    echo "$name: $frames frames, the same scene hash in both processes"
done
