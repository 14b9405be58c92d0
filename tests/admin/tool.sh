#!/usr/bin/env bash
# findlet-admin against a server of its own: every verb, and every refusal of bad input, which
# must come before anything is sent (the refusals run against an address where nothing listens,
# so a tool that tried to send would fail differently).
#
#   tool.sh FINDLET_ADMIN BACKEND WORKDIR
set -u
ADMIN=$1
BACKEND=$2
work=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
rm -rf "$work"
mkdir -p "$work"
trap stop_backend EXIT

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# expect STATUS NEEDLE args...: the tool exits with STATUS and prints NEEDLE (one line when it
# refuses).
expect() {
    local status=$1 needle=$2
    shift 2
    local out
    out=$("$ADMIN" "$@" 2>&1)
    local got=$?
    [ "$got" = "$status" ] || fail "findlet-admin $* exited $got, not $status: $out"
    case "$out" in *"$needle"*) ;; *) fail "findlet-admin $* printed no \"$needle\": $out" ;; esac
    if [ "$status" != 0 ] && [ "$(printf '%s\n' "$out" | wc -l)" != 1 ]; then
        fail "findlet-admin $* refused in more than one line: $out"
    fi
}

future="2099-06-01 00:00:00"
unset FINDLET_ADMIN_SERVER FINDLET_ADMIN_KEY
export XDG_CONFIG_HOME="$work/config" HOME="$work/home"

# --help shows an example for every verb.
help=$("$ADMIN" --help)
for verb in "send --device" "send --every-device" "rewards list" "rewards add" "rewards end" \
    "devices" "numbers"; do
    case "$help" in *"findlet-admin $verb"*) ;; *) fail "--help has no example of $verb" ;; esac
done
for verb in send "rewards" "rewards add" "rewards end" "rewards list" devices numbers; do
    # shellcheck disable=SC2086
    case "$("$ADMIN" $verb --help)" in *"Example"*) ;; *) fail "$verb --help has no example" ;; esac
done

# Refusals, with nothing listening at the address.
export FINDLET_ADMIN_SERVER=http://127.0.0.1:9/ FINDLET_ADMIN_KEY=some-key-that-is-long
expect 2 "unknown message type" send --device d1 --text hi --type 12
expect 2 "unknown message type" send --device d1 --text hi --type gift
expect 2 "made by the game itself" send --device d1 --text hi --type reward_connect
expect 2 "coins must not be negative" send --device d1 --text hi --coins -5
expect 2 "pays coins only" send --device d1 --text hi --hints 2
expect 2 "not an http, https or mailto" send --device d1 --text hi --type url --address javascript:alert
expect 2 "not an http, https or mailto" send --device d1 --text hi --type url --address ftp://x
expect 2 "which is past" send --device d1 --text hi --time "2020-01-01 00:00:00"
expect 2 "is not a date-time" send --device d1 --text hi --time tomorrow
expect 2 "text is empty" send --device d1 --text ""
expect 2 "needs --device ID or --every-device" send --text hi
expect 2 "excludes" send --device d1 --every-device --text hi
expect 2 "is not 1 to 64" send --device "a/b" --text hi
expect 2 "hints must not be negative" rewards add --id r1 --text hi --hints -1 --end "$future"
expect 2 "neither coins nor hints" rewards add --id r1 --text hi --end "$future"
expect 2 "coins or hints" rewards add --id r1 --text hi --coins 5 --hints 1 --end "$future"
expect 2 "is past" rewards add --id r1 --text hi --coins 1 --end "2020-01-01 00:00:00"
expect 2 "ends before it begins" rewards add --id r1 --text hi --coins 1 --begin "$future" \
    --end "2099-01-01 00:00:00"
expect 2 "is not 1 to 64" rewards add --id "r 1" --text hi --coins 1 --end "$future"
expect 2 "is not 1 to 64" rewards end "../x"
expect 2 "not in range 1 to 10000" devices --limit 0
FINDLET_ADMIN_SERVER=file:///x expect 2 "is not an http or https address" numbers
FINDLET_ADMIN_SERVER=http://backend.example.com/ expect 2 "the admin key goes only over https" numbers
FINDLET_ADMIN_SERVER=http://127.0.0.1.example.com/ expect 2 "only over https" numbers
FINDLET_ADMIN_KEY= expect 2 "no admin key" numbers
unset FINDLET_ADMIN_SERVER FINDLET_ADMIN_KEY
expect 2 "no server" numbers
expect 2 "cannot read the settings file" --settings "$work/none.json" numbers

# The server of its own, named in a settings file that holds the key (mode 600 required).
start_backend "$work" "$work/tree.sqlite"
settings="$work/admin.json"
printf '{"server": "%s", "adminKey": "%s"}\n' "$ROOT" "$ADMIN_KEY" >"$settings"
chmod 644 "$settings"
expect 2 "others may read it" --settings "$settings" numbers
chmod 600 "$settings"

expect 0 "0 devices in all" --settings "$settings" devices
# A wrong key: refused by the server, in one line that names no part of the key.
FINDLET_ADMIN_KEY=wrong-key-0123456789 expect 1 "HTTP 401): Permission denied" \
    --settings "$settings" numbers

# Every verb, with the settings from the environment this time.
export FINDLET_ADMIN_SERVER=$ROOT FINDLET_ADMIN_KEY=$ADMIN_KEY
expect 1 "no device dev1 on this server" send --device dev1 --text "Welcome" --coins 50
curl -sf -o /dev/null -X PUT "${ROOT}users/dev1.json?auth=$ADMIN_KEY" \
    -d '{"cash": 3, "last_played_tm": "2027-01-01 10:00:00", "c_v": "1.0.0"}' ||
    fail "cannot make the device dev1"
expect 0 "sent welcome to 1 device in" send --device dev1 --id welcome --text "Welcome" --coins 50
expect 0 "sent news to 1 device in" send --every-device --id news --type url --text "News" \
    --address https://example.com/news --expire-days 30
expect 0 "added spring from" rewards add --id spring --text "Spring gift" --hints 1 \
    --end "$future"
expect 0 "spring" rewards list
expect 1 "exists already" rewards add --id spring --text "Again" --coins 10 --end "$future"
expect 0 "ended spring at" rewards end spring
expect 1 "has ended" rewards end spring
expect 1 "no connect reward nothing" rewards end nothing
expect 0 "1 device in all" devices --limit 5
expect 0 "Devices active per day" numbers
expect 0 '"funnel"' numbers --json

if [ "$failures" != 0 ]; then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "findlet-admin: every verb and refusal as expected"
