#!/usr/bin/env bash
# A gift to every one of 100,000 devices, sent with findlet-admin, then read back by the game
# headless as one of those devices (tests/scenarios/data/device): it shows in the inbox and pays
# once. Connect rewards started and ended with the tool are seen, or not, by the same run.
# Prints the fan-out's time beside a gift to one device.
#
#   fanout.sh FINDLET FINDLET_ADMIN BACKEND RESOURCES WORKDIR PYTHON
set -u
FINDLET=$1
ADMIN=$2
BACKEND=$3
resources=$4
work=$5
PYTHON=$6
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
rm -rf "$work"
mkdir -p "$work"
trap stop_backend EXIT

devices=100000
game_device=3f2b8c1e7a4d4e9b9c610d5e8a2f7b14 # tests/scenarios/data/device
# A server with 100,000 devices that have uploaded their summary: 99,999 made up and the
# game's own. The server makes its tables; the summaries go straight into its rows, since
# 100,000 uploads through the front door would only test the front door.
start_backend "$work" "$work/tree.sqlite"
stop_backend
"$PYTHON" - "$work/tree.sqlite" "$devices" "$game_device" <<'PYTHON'
import sqlite3, sys
database, count, own = sys.argv[1], int(sys.argv[2]), sys.argv[3]
ids = ["%08x%024x" % (i * 2654435761 % 2**32, i) for i in range(1, count)] + [own]
rows = []
for n, device in enumerate(ids):
    rows.append(("/users/%s/cash" % device, str(n % 500)))
    rows.append(("/users/%s/last_played_tm" % device, '"2039-12-%02d 10:00:00"' % (1 + n % 28)))
with sqlite3.connect(database) as db:
    db.executemany("INSERT INTO nodes (path, value) VALUES (?, ?)", rows)
PYTHON
start_backend "$work" "$work/tree.sqlite"
export FINDLET_ADMIN_SERVER=$ROOT FINDLET_ADMIN_KEY=$ADMIN_KEY

fail() {
    echo "fanout: $*" >&2
    exit 1
}
"$ADMIN" rewards add --id cr_live --text "A gift for coming back" --coins 40 \
    --end "2099-12-31 23:59:59" >/dev/null || fail "cannot add cr_live"
"$ADMIN" rewards add --id cr_over --text "A gift that has ended" --coins 999 \
    --end "2099-12-31 23:59:59" >/dev/null || fail "cannot add cr_over"
"$ADMIN" rewards end cr_over >/dev/null || fail "cannot end cr_over"

one=$("$ADMIN" send --device "$game_device" --id gift_one --text "Just for you" --coins 5 \
    --time "2040-01-10 09:00:00") || fail "the gift to one device failed"
all=$("$ADMIN" send --every-device --id gift_all --text "A gift for everyone" --coins 77 \
    --time "2040-01-10 09:00:00" --expire-days 7) || fail "the gift to every device failed"
echo "one device:   $one"
echo "every device: $all"
case "$all" in *"to $devices devices in "*) ;; *) fail "not sent to $devices devices: $all" ;; esac

# The game, as the device that was given both.
export FINDLET_DATABASE_URL=$ROOT FINDLET_AUTH_URL=$ROOT FINDLET_API_KEY=fanout-key
export FINDLET_ANALYTICS_URL=${ROOT}collect
bash "$here/../scenarios/run.sh" "$FINDLET" "$here/fanout_inbox.txt" "$resources" "$work/game" ||
    fail "the game's run differs"

# Taken from the one device, still there for the others.
stop_backend
"$PYTHON" - "$work/tree.sqlite" "$devices" "$game_device" <<'PYTHON' || fail "the gift is not where it should be"
import sqlite3, sys
database, count, own = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with sqlite3.connect(database) as db:
    holders = db.execute("SELECT COUNT(*) FROM nodes WHERE path LIKE '/messages/%/gift_all/cash'").fetchone()[0]
    mine = db.execute("SELECT COUNT(*) FROM nodes WHERE path LIKE ?", ("/messages/%s/gift_all/%%" % own,)).fetchone()[0]
if holders != count - 1 or mine != 0:
    sys.exit("gift_all is held by %d devices (the game's own: %d rows)" % (holders, mine))
PYTHON
echo "fanout: passed"
