#!/usr/bin/env bash
# The online services under load and under faults:
# start-up to the title screen with the backend down (refusing) or hanging, against the same
# start-up offline, all measured in this run (headless, requests as in the window). The
# server's own figures are bench/backend_store.sh's.
#
#   bench/backend.sh FINDLET BACKEND [RUNS]
set -eu

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 FINDLET BACKEND [RUNS]" >&2
    exit 2
fi
findlet=$1
backend=$2
runs=${3:-10}
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/server_process.sh"
trap 'stop_server; rm -rf "$work"' EXIT

# Starts the backend in a fault mode; sets root.
start_server() { # fault
    rm -f "$work/tree.sqlite"
    mkfifo "$work/out.$1"
    "$backend" --port 0 --data "$work/tree.sqlite" --fault "$1" >"$work/out.$1" 2>/dev/null &
    server_pid=$!
    read -r -t 10 line <"$work/out.$1"
    root=${line#listening on }
}

# Milliseconds from launch until the title screen has been printed, one run.
title_ms() { # extra findlet options...
    local start end
    start=$(date +%s%N)
    {
        printf 'start\nframes 1\nprint field MetaGame.UIController.m_Title\n'
        # Keeps standard input open until the title line came back.
        read -r -t 30 _ <"$work/title" || true
        printf 'quit\n'
    } | "$findlet" --headless --script - --requests async --data-dir "$work/data" "$@" |
        while IFS= read -r out; do
            case "$out" in *'"active":true'*) echo >"$work/title"; date +%s%N >"$work/at" ;; esac
        done
    end=$(cat "$work/at")
    echo $(((end - start) / 1000000))
}

median_of() { # label, options...
    local label=$1 i
    shift
    rm -f "$work/title" "$work/at"
    mkfifo "$work/title"
    local times=()
    for ((i = 0; i < runs; i++)); do
        rm -rf "$work/data"
        times+=("$(title_ms "$@")")
    done
    rm -f "$work/title"
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
    printf '  %-34s median %5s ms  (%s)\n' "$label" "$median" "${times[*]}"
}

echo "Start-up to the title screen ($runs runs each):"
printf '{"network": false}\n' >"$work/offline.json"
start_server refuse
export FINDLET_AUTH_URL=$root FINDLET_DATABASE_URL=$root FINDLET_API_KEY=bench
median_of "offline (no network)" --settings "$work/offline.json"
median_of "backend down (connection refused)"
stop_server
start_server hang
export FINDLET_AUTH_URL=$root FINDLET_DATABASE_URL=$root
median_of "backend hanging (never answers)"
stop_server

