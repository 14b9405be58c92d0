#!/usr/bin/env bash
# The window under a virtual X display, side by side with a bare SDL2 window in the same run:
# launch to first present, peak memory, CPU while idle and while the mouse drags, presents per
# second, the gaps between presents and the time spent presenting. Each case runs ROUNDS times,
# interleaved, and the medians are reported, each as a ratio to its reference.
#
#   bench/window_cpu.sh FINDLET [ROUNDS] [SECONDS]
#
# BASELINE=OTHER_FINDLET adds the same cases for another build of the game (a before/after
# comparison in one run); CASES=REGEX runs only the cases whose names match. Needs Xvfb and xdotool (Debian packages xvfb, xdotool) and a C
# compiler for the reference window and the present probe.
set -eu

if [ $# -lt 1 ] || [ $# -gt 3 ]; then
    echo "usage: $0 FINDLET [ROUNDS] [SECONDS]" >&2
    exit 2
fi
findlet=$(realpath "$1")
rounds=${2:-3}
seconds=${3:-5}
settle=3
baseline=${BASELINE:+$(realpath "$BASELINE")}
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool cc; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$0: $tool is missing (Debian packages xvfb, xdotool, gcc)" >&2
        exit 2
    fi
done

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$work/present_probe.so" "$here/present_probe.c" -ldl
# shellcheck disable=SC2046
cc -O2 -o "$work/bare_window" "$here/bare_window.c" $(pkg-config --cflags --libs sdl2) -lm

display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 900x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# A player on day 9 (several rows to scroll) and where the main screen's stage select button is.
day9="$here/../tests/scenarios/data/day9"
select_at=$(
    d=$(mktemp -d "$work/probe.XXXX")
    cp -r "$day9/." "$d/"
    printf 'start\nwait 1\nprint field MetaGame.UIController.m_BTN_SelStg\nquit\n' |
        "$findlet" --headless --data-dir "$d" --script - 2>/dev/null |
        sed -n 's/.*"pos":\[\([0-9.-]*\),\([0-9.-]*\)\].*/\1 \2/p'
)

now_ns() { date +%s%N; }

# Moves the pressed mouse between two reference positions (720 x 1280, top-left origin) of the
# window, back and forth at up to 250 moves a second (as a gaming mouse reports), for SECONDS.
drag() {
    local wid=$1 x0=$2 y0=$3 x1=$4 y1=$5 secs=$6
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    awk -v X="$X" -v Y="$Y" -v W="$WIDTH" -v H="$HEIGHT" -v x0="$x0" -v y0="$y0" -v x1="$x1" \
        -v y1="$y1" -v n=$((secs * 250)) 'BEGIN {
        sx = W / 720; sy = H / 1280
        printf "mousemove %d %d mousedown 1 ", X + x0 * sx, Y + y0 * sy
        for (i = 0; i < n; i++) {
            t = (i % 200) / 100; if (t > 1) t = 2 - t
            printf "mousemove %d %d sleep 0.004 ", X + (x0 + (x1 - x0) * t) * sx,
                Y + (y0 + (y1 - y0) * t) * sy
        }
        printf "mouseup 1\n" }' | xargs xdotool
}

# One case: NAME ACTION PROGRAM ARGS...; ACTION is idle, drag-grid or drag-select. Appends
# "name first_ms peak_mb cpu_pct presents_per_s p95_gap_ms present_ms" to results.
run_case() {
    local name=$1 action=$2
    shift 2
    if [ -n "${CASES:-}" ] && ! [[ $name =~ $CASES ]]; then return; fi
    local data log pid wid
    data=$(mktemp -d "$work/data.XXXX")
    log="$data/presents"
    [ "$action" = drag-select ] && cp -r "$day9/." "$data/"
    local launched
    launched=$(now_ns)
    PRESENT_PROBE_LOG=$log LD_PRELOAD="$work/present_probe.so" "$@" \
        $([ "$1" != "$work/bare_window" ] && echo --data-dir "$data") >/dev/null 2>&1 &
    pid=$!
    wid=""
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
        [ -n "$wid" ] && break
        sleep 0.05
    done
    if [ -z "$wid" ]; then
        echo "$0: $name: the window did not open" >&2
        kill "$pid" 2>/dev/null || true
        return
    fi
    sleep "$settle"
    if [ "$action" = drag-select ]; then
        read -r bx by <<<"$select_at"
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        xdotool mousemove $((X + ${bx%.*} * WIDTH / 720)) $((Y + ${by%.*} * HEIGHT / 1280)) \
            click 1
        sleep 1.5
    fi
    local hz before after from to
    hz=$(getconf CLK_TCK)
    from=$(now_ns)
    before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    case $action in
    idle) sleep "$seconds" ;;
    drag-grid) drag "$wid" 120 760 600 760 "$seconds" ;;
    # The list opens at its end (today at the bottom), so the finger moves down first: every
    # move then scrolls it, as every move redraws the bare window.
    drag-select) drag "$wid" 360 450 360 950 "$seconds" ;;
    esac
    after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    to=$(now_ns)
    local peak
    peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    sort -n "$log" | awk -v name="$name" -v launched="$launched" -v from="$from" -v to="$to" \
        -v ticks=$((after - before)) -v hz="$hz" -v peak="$peak" '
        NR == 1 { first = ($1 - launched) / 1e6 }
        $1 >= from && $1 <= to {
            if (last) gaps[++n] = ($1 - last) / 1e6
            last = $1; count++; present[count] = $2 / 1e6
        }
        function median(a, k,   i, j, t) {
            for (i = 2; i <= k; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
                t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return k ? a[int((k + 1) / 2)] : 0
        }
        END {
            secs = (to - from) / 1e9
            for (i = 2; i <= n; i++) for (j = i; j > 1 && gaps[j - 1] > gaps[j]; j--) {
                t = gaps[j]; gaps[j] = gaps[j - 1]; gaps[j - 1] = t }
            p95 = n ? gaps[int(n * 0.95 + 0.5) > 0 ? int(n * 0.95 + 0.5) : 1] : 0
            printf "%s %.1f %.1f %.2f %.1f %.1f %.3f\n", name, first, peak / 1024,
                100 * ticks / hz / secs, count / secs, p95, median(present, count)
        }' >>"$work/results"
}

results_of() {
    local bin=$1 tag=$2
    shift 2
    run_case "$tag main-idle" idle "$bin" "$@"
    run_case "$tag 12x12-idle" idle "$bin" "$@" --level text/level_en/level_12x12_3
    run_case "$tag 12x12-drag" drag-grid "$bin" "$@" --level text/level_en/level_12x12_3
    run_case "$tag select-drag" drag-select "$bin" "$@"
}

for ((round = 0; round < rounds; round++)); do
    run_case "bare default idle" idle "$work/bare_window"
    run_case "bare software idle" idle "$work/bare_window" software
    run_case "bare software drag" drag-select "$work/bare_window" software drag
    results_of "$findlet" "game auto"
    if "$findlet" --help 2>/dev/null | grep -q -- --renderer; then
        results_of "$findlet" "game software" --renderer software
        results_of "$findlet" "game gpu" --renderer gpu
    fi
    if [ -n "$baseline" ]; then results_of "$baseline" "baseline auto"; fi
done

# Medians per case, then each game figure against its reference: the bare window (with the
# renderer the game picked, software) for start-up, memory and idle CPU; 60 presents a second
# for a drag, beside what the bare window shows dragged the same way (the rig's own ceiling);
# 3 % / 10 % of a core as the goals.
awk '{ key = $1 " " $2 " " $3; n[key]++
       for (f = 4; f <= 9; f++) v[key, f, n[key]] = $f; keys[key] = 1 }
    function med(key, f,   k, i, j, a, t) {
        k = n[key]; for (i = 1; i <= k; i++) a[i] = v[key, f, i]
        for (i = 2; i <= k; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
            t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return a[int((k + 1) / 2)]
    }
    END {
        for (key in keys)
            printf "%-34s %9.1f %8.1f %7.2f %9.1f %8.1f %10.3f\n", key, med(key, 4), med(key, 5),
                med(key, 6), med(key, 7), med(key, 8), med(key, 9)
    }' "$work/results" | sort >"$work/table"
printf "%-34s %9s %8s %7s %9s %8s %10s\n" "case (medians of $rounds)" "first ms" "peak MB" \
    "CPU %" "presents/s" "p95 gap" "present ms"
cat "$work/table"
echo
echo "ratios to the references of this run:"
awk '{ name = $1 " " $2 " " $3; first[name] = $4; peak[name] = $5; cpu[name] = $6
              fps[name] = $7; p95[name] = $8 }
    END {
        ref = "bare software idle"; gl = "bare default idle"; drag = "bare software drag"
        for (name in first) {
            if (name !~ /^(game|baseline)/) continue
            split(name, part, " ")
            if (part[3] ~ /main-idle/)
                printf "%-34s first present %.2f x the bare window (software %.2f x; goal 1.5, 110 ms), peak %.2f x (software %.2f x; goal 100 MB: %s)\n",
                    name, first[name] / first[gl], first[name] / first[ref], peak[name] / peak[gl],
                    peak[name] / peak[ref], peak[name] <= 100 ? "within" : "OVER"
            if (part[3] ~ /idle/)
                printf "%-34s CPU %.2f %% = %.2f x the 3 %% goal, %.1f x the bare window\n",
                    name, cpu[name], cpu[name] / 3, cpu[name] / (cpu[ref] > 0.05 ? cpu[ref] : 0.05)
            if (part[3] ~ /12x12-drag/)
                printf "%-34s CPU %.2f %% = %.2f x the 10 %% goal\n", name, cpu[name], cpu[name] / 10
            if (part[3] ~ /select-drag/)
                printf "%-34s %.1f presents/s = %.2f x 60 (%.2f x the bare window dragged), p95 gap %.1f ms (goal < 18; the bare window %.1f), CPU %.1f %%\n",
                    name, fps[name], fps[name] / 60, fps[drag] ? fps[name] / fps[drag] : 0, p95[name],
                    p95[drag],
                    cpu[name]
        }
    }' "$work/table" | sort
