#!/usr/bin/env bash
# The command line's refusals: each case runs the program with its arguments and checks the
# exit status and a text that its error output must contain.
#
#   run.sh FINDLET RESOURCES WORKDIR
set -u

if [ $# -ne 3 ]; then
    echo "usage: $0 FINDLET RESOURCES WORKDIR" >&2
    exit 2
fi
findlet=$1
resources=$2
work=$3
# The window cases need no display: they are refused before a window opens.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
rm -rf "$work" && mkdir -p "$work/empty" "$work/folder-script"
printf 'start\nquit\n' >"$work/ok.txt"

failed=0
# expect NAME STATUS NEEDLE ARGS...
expect() {
    local name=$1 status=$2 needle=$3
    shift 3
    local err
    err=$(timeout 60 "$findlet" "$@" 2>&1 >/dev/null </dev/null)
    local got=$?
    if [ "$got" -ne "$status" ] || [[ "$err" != *"$needle"* ]]; then
        echo "FAIL $name: status $got (want $status), error output:" >&2
        printf '%s\n' "${err:0:500}" >&2
        echo "  (want it to contain: $needle)" >&2
        failed=1
    fi
}

expect "headless without a script" 2 "--headless needs --script FILE" \
    --headless --resources "$resources"
expect "a script that is a device" 2 "the script /dev/zero is not a regular file" \
    --headless --resources "$resources" --script /dev/zero
expect "a script that is a folder" 2 "the script $work/folder-script is not a regular file" \
    --headless --resources "$resources" --script "$work/folder-script"
expect "a script that is missing" 2 "no script at $work/nothing.txt" \
    --headless --resources "$resources" --script "$work/nothing.txt"
expect "an empty resources folder" 2 \
    "the resources folder $work/empty has no scenes/Game ($work/empty/scenes/Game.json is missing" \
    --headless --resources "$work/empty" --script "$work/ok.txt"
expect "a missing resources folder" 2 "no resources folder at $work/none" \
    --headless --resources "$work/none" --script "$work/ok.txt"
expect "a recording in a headless run" 2 "--record writes a session in the window" \
    --headless --record "$work/session.txt" --resources "$resources" --script "$work/ok.txt"
expect "a recording onto a device" 2 "cannot write the recording /dev/null: not a regular file" \
    --record /dev/null --resources "$resources"
expect "a version with a path in it" 2 "--app-version" \
    --headless --resources "$resources" --script "$work/ok.txt" --app-version "1.0/../x"
expect "a sound script" 0 "" --headless --resources "$resources" --script "$work/ok.txt"

exit $failed
