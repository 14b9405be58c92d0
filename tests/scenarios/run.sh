#!/usr/bin/env bash
# Runs one scenario script headless and compares what it prints with the expected lines.
#
#   run.sh FINDLET SCRIPT RESOURCES WORKDIR [BACKEND]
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
#   # mask: REGEX                     each match (sed -E) is printed as <masked>, for output that
#                                     changes with the build, such as a call stack (may repeat)
#   # backend: SEED [FAULT]           run BACKEND (the local server) on a free port, load
#                                     backend/SEED.json into it with an admin key of the
#                                     run's own (unless FAULT), fault mode FAULT, point the game
#                                     at it; its address is printed as <backend>
#                                     (FINDLET_SCENARIO_FAULT in the environment overrides FAULT);
#                                     error reports go to its webhook endpoint
# When NAME.restart exists next to the script, the game is started once more on the same
# data folder with that script, as a player reopening the app; its output follows the first.
#
# The data and resource folders' paths are printed as <data> and <resources>, so that the
# expected output does not depend on where the build lives.
set -u

if [ $# -ne 4 ] && [ $# -ne 5 ]; then
    echo "usage: $0 FINDLET SCRIPT RESOURCES WORKDIR [BACKEND]" >&2
    exit 2
fi
findlet=$1
script=$2
resources=$3
workdir=$4
backend_binary=${5:-}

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
masks=()
backend_seed=""
backend_fault=none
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
        mask) masks+=("$value") ;;
        backend) read -r backend_seed backend_fault <<<"$value" ;;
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

backend_root=""
backend_pid=""
stop_backend() { [ -n "$backend_pid" ] && kill "$backend_pid" 2>/dev/null && wait "$backend_pid" 2>/dev/null; }
trap stop_backend EXIT
if [ -n "$backend_seed" ]; then
    if [ -z "$backend_binary" ]; then
        echo "$name: the script wants a backend, and none was given" >&2
        exit 1
    fi
    # A test may run one script against every fault mode.
    backend_fault=${FINDLET_SCENARIO_FAULT:-${backend_fault:-none}}
    fifo="$run_dir/backend.out"
    mkfifo "$fifo"
    # An admin key of this run's own, which loads the seed.
    (umask 077 && head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$run_dir/admin-key")
    "$backend_binary" --port 0 --data "$run_dir/tree.sqlite" --admin-key-file "$run_dir/admin-key" \
        --fault "$backend_fault" >"$fifo" 2>"$run_dir/backend.err" &
    backend_pid=$!
    # The first line names the port: "listening on http://127.0.0.1:PORT/"
    read -r -t 10 first <"$fifo"
    backend_root=${first#listening on }
    if [ -z "$backend_root" ] || [ "$backend_root" = "$first" ]; then
        echo "$name: the local backend did not start" >&2
        cat "$run_dir/backend.err" >&2
        exit 1
    fi
    if [ "$backend_fault" = none ] &&
        ! bash "$repo/tools/backend/load-seed.sh" "$backend_root" "$run_dir/admin-key" \
            "$here/backend/$backend_seed.json" 2>>"$run_dir/backend.err"; then
        echo "$name: the seed did not load" >&2
        cat "$run_dir/backend.err" >&2
        exit 1
    fi
    export FINDLET_DATABASE_URL=$backend_root FINDLET_AUTH_URL=$backend_root
    export FINDLET_API_KEY=scenario-key FINDLET_ANALYTICS_URL=${backend_root}collect
    export FINDLET_ERROR_WEBHOOK=${backend_root}webhook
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
[ -n "$backend_root" ] && text=${text//"$backend_root"/<backend>}
printf '%s\n' "$text" | sed '${/^$/d}' >"$normalised"
delimiter=$'\001'
for mask in ${masks[@]+"${masks[@]}"}; do
    sed -E -i "s${delimiter}${mask}${delimiter}<masked>${delimiter}g" "$normalised"
done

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
