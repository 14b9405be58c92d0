#!/usr/bin/env bash
# CPU use of the window: `findlet` under a virtual X display, sampled from /proc over a window
# of seconds after it has settled, as per cent of one core and CPU milliseconds per 60 Hz frame.
#
#   bench/window_cpu.sh FINDLET [SECONDS] [SETTLE_SECONDS] [-- FINDLET_ARGS...]
#
# Needs xvfb-run (Debian package xvfb).
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 FINDLET [SECONDS] [SETTLE_SECONDS] [-- FINDLET_ARGS...]" >&2
    exit 2
fi
findlet=$1
shift
seconds=10
settle=4
if [ $# -gt 0 ] && [ "$1" != "--" ]; then seconds=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" != "--" ]; then settle=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" = "--" ]; then shift; fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "$0: xvfb-run is missing (Debian package xvfb)" >&2
    exit 2
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# utime + stime of a process and all its threads, in clock ticks.
ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

xvfb-run -a -s '-screen 0 900x1600x24' "$findlet" --data-dir "$data" "$@" >/dev/null 2>&1 &
runner=$!
pid=""
for _ in $(seq 50); do
    pid=$(pgrep -P "$runner" -x "$(basename "$findlet")" || true)
    [ -z "$pid" ] && for child in $(pgrep -P "$runner"); do
        pid=$(pgrep -P "$child" -x "$(basename "$findlet")" || true)
        [ -n "$pid" ] && break
    done
    [ -n "$pid" ] && break
    sleep 0.1
done
if [ -z "$pid" ]; then
    echo "$0: the window did not start" >&2
    kill "$runner" 2>/dev/null || true
    exit 1
fi
sleep "$settle"
hz=$(getconf CLK_TCK)
before=$(ticks "$pid")
sleep "$seconds"
after=$(ticks "$pid")
kill "$pid"
wait "$runner" 2>/dev/null || true
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {
    cpu = t / hz
    printf "window CPU over %d s: %.2f s, %.1f %% of one core, %.2f ms per 60 Hz frame\n",
        s, cpu, 100 * cpu / s, 1000 * cpu / (s * 60) }'
