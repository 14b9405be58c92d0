#!/usr/bin/env bash
# Runs one scenario script headless and compares what it prints with the expected lines.
#
#   run.sh FINDLET SCRIPT RESOURCES WORKDIR
#
# SCRIPT's sibling NAME.out holds the expected standard output. The script's leading comment
# lines may carry settings for the run, one per line:
#   # args: --seed 7 --market japan   more command-line options
#   # exit: 2                         the expected exit status (default 0)
#   # data: NAME                      copy data/NAME/ into the data folder first
#   # resources: tests/scenarios/X    another resource folder (relative to the repository)
#   # settings: NAME                  --settings settings/NAME.json
#   # tz: Asia/Tokyo                  the time zone (default UTC)
#   # stderr: TEXT                    the error output must contain TEXT (may repeat)
# When NAME.restart exists next to the script, the game is started once more on the same
# data folder with that script, as a player reopening the app; its output follows the first.
#
# The data and resource folders' paths are printed as <data> and <resources>, so that the
# expected output does not depend on where the build lives.
set -u

if [ $# -ne 4 ]; then
    echo "usage: $0 FINDLET SCRIPT RESOURCES WORKDIR" >&2
    exit 2
fi
findlet=$1
script=$2
resources=$3
workdir=$4

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
name=$(basename "$script" .txt)
scriptdir=$(cd "$(dirname "$script")" && pwd)
expected="$scriptdir/$name.out"
restart="$scriptdir/$name.restart"

args=()
expect_exit=0
data_seed=""
tz=UTC
stderr_needles=()
while IFS= read -r line; do
    line=${line%$'\r'}
    case "$line" in
        "#"*) ;;
        "") continue ;;
        *) break ;;
    esac
    body=${line#\#}
    body=${body# }
    key=${body%%:*}
    value=${body#*:}
    value=${value# }
    [ "$key" = "$body" ] && continue
    case "$key" in
        args) read -r -a more <<<"$value" && args+=("${more[@]}") ;;
        exit) expect_exit=$value ;;
        data) data_seed=$value ;;
        resources)
            case "$value" in
                /*) resources=$value ;;
                *) resources="$repo/$value" ;;
            esac
            ;;
        settings) args+=(--settings "$here/settings/$value.json") ;;
        tz) tz=$value ;;
        stderr) stderr_needles+=("$value") ;;
    esac
done <"$script"

run_dir="$workdir/$name"
data="$run_dir/data"
rm -rf "$run_dir"
mkdir -p "$data"
if [ -n "$data_seed" ]; then
    if [ ! -d "$here/data/$data_seed" ]; then
        echo "$name: no data folder $here/data/$data_seed" >&2
        exit 1
    fi
    cp -R "$here/data/$data_seed/." "$data/"
fi

# Runs the game from the scenario's own folder, so that screenshots land there.
run_game() {
    (cd "$run_dir" && TZ=$tz "$findlet" --headless --script "$1" --resources "$resources" \
        --data-dir "$data" "${args[@]}")
}

actual="$run_dir/stdout"
errors="$run_dir/stderr"
run_game "$script" >"$actual" 2>"$errors"
status=$?

failed=0
if [ "$status" != "$expect_exit" ]; then
    echo "$name: exit status $status, expected $expect_exit" >&2
    failed=1
fi
if [ -f "$restart" ]; then
    run_game "$restart" >>"$actual" 2>>"$errors"
    again=$?
    if [ "$again" != 0 ]; then
        echo "$name: the restarted run exited with $again" >&2
        failed=1
    fi
fi
for needle in ${stderr_needles[@]+"${stderr_needles[@]}"}; do
    if ! grep -qF -- "$needle" "$errors"; then
        echo "$name: the error output lacks: $needle" >&2
        failed=1
    fi
done

normalised="$run_dir/stdout.normalised"
text=$(cat "$actual")
text=${text//"$data"/<data>}
text=${text//"$resources"/<resources>}
printf '%s\n' "$text" | sed '${/^$/d}' >"$normalised"

if [ ! -f "$expected" ]; then
    echo "$name: no expected output $expected; this run printed:" >&2
    cat "$normalised" >&2
    failed=1
elif ! diff -u "$expected" "$normalised" >&2; then
    echo "$name: the output differs from $expected (above: - expected, + printed)" >&2
    failed=1
fi

if [ "$failed" != 0 ]; then
    echo "--- error output of $name ---" >&2
    cat "$errors" >&2
    exit 1
fi
echo "$name: passed"
