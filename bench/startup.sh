#!/usr/bin/env bash
# Whole-process start-up: `findlet --headless` from launch to the main screen shown, with the
# tables and the player record loaded, and quit; against the floor of the same program starting
# and exiting at once (`findlet --version`), both measured in this run so that the ratio means
# something on any machine. The start-up's budget is 100 ms.
#
#   bench/startup.sh FINDLET [RUNS]
#
# Uses hyperfine when it is installed, otherwise a timing loop of its own.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 FINDLET [RUNS]" >&2
    exit 2
fi
findlet=$1
runs=${2:-20}
if [ ! -x "$findlet" ]; then
    echo "$0: $findlet is not an executable" >&2
    exit 2
fi

script=$(mktemp)
trap 'rm -f "$script"' EXIT
printf 'start\nquit\n' >"$script"

game=("$findlet" --headless --script "$script")
floor=("$findlet" --version)

# The game must reach its main screen with its data, or its timing means nothing.
check=$(mktemp)
trap 'rm -f "$script" "$check"' EXIT
printf 'start\nprint field MetaGame.UIController.m_Title\nprint static MetaGame.UIController.postStatus\nquit\n' >"$check"
if ! out=$("$findlet" --headless --script "$check") ||
    ! grep -q '"path":"MetaGame.UIController.m_Title","exists":true,"active":true' <<<"$out" ||
    grep -q '"path":"MetaGame.UIController.postStatus","value":0' <<<"$out"; then
    echo "$0: the headless start did not reach the main screen" >&2
    exit 1
fi

if command -v hyperfine >/dev/null 2>&1; then
    hyperfine --warmup 3 --runs "$runs" -N \
        --command-name "floor: findlet --version" "${floor[*]}" \
        --command-name "start-up: headless start + quit" "${game[*]}"
    exit 0
fi

# Microseconds of each run of a command, one per line.
times_of() {
    local i start end
    for ((i = 0; i < runs + 3; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        # The first three are warm-up runs (page cache, dynamic loader).
        [ "$i" -ge 3 ] && echo $(((end - start) / 1000))
    done
}

# Median and mean of microsecond figures on standard input, in milliseconds.
summary() {
    sort -n | awk '{ v[NR] = $1; sum += $1 }
        END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
              printf "%.2f %.2f %.2f %.2f\n", m / 1000, sum / NR / 1000, v[1] / 1000, v[NR] / 1000 }'
}

read -r floor_median floor_mean floor_min floor_max < <(times_of "${floor[@]}" | summary)
read -r game_median game_mean game_min game_max < <(times_of "${game[@]}" | summary)

printf '%-34s median %8.2f ms  mean %8.2f ms  (%.2f .. %.2f), %d runs\n' \
    "floor: findlet --version" "$floor_median" "$floor_mean" "$floor_min" "$floor_max" "$runs"
printf '%-34s median %8.2f ms  mean %8.2f ms  (%.2f .. %.2f), %d runs\n' \
    "start-up: headless start + quit" "$game_median" "$game_mean" "$game_min" "$game_max" "$runs"
awk -v g="$game_median" -v f="$floor_median" \
    'BEGIN { printf "start-up over floor: %.2f ms more, %.1f times the floor\n", g - f, g / f;
             printf "start-up budget 100 ms: %s\n", (g <= 100) ? "within" : "OVER" }'
