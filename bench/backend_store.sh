#!/usr/bin/env bash
# The backend's store under load, at several tree sizes, side by side in one run:
# - "file": the earlier file store (the whole tree rewritten on every change), built from the
#   sources of the last commit that had it, as the reference;
# - "sqlite": the server with its SQLite store;
# - "postgresql": the same server on a PostgreSQL server of the bench's own (private socket).
# For each: one PUT of one client (median), PUTs per second of 50 clients, GETs per second of
# 50 clients alone and beside one writer (with their p99), bytes the server wrote per PUT
# (not known for PostgreSQL, whose server writes them). Each figure is the median of RUNS runs
# (3 unless the environment sets BENCH_RUNS), the stores taking turns. Then the connections
# each server holds while it still answers a new client.
#
#   bench/backend_store.sh BACKEND LOAD [SIZES...]      (SIZES: leaves; default 1k 10k 100k 1M)
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 BACKEND LOAD [SIZES...]" >&2
    exit 2
fi
backend=$(realpath "$1")
load=$(realpath "$2")
shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000 1000000)
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The last commit whose server kept its tree in one JSON file.
reference_commit=28f02c4
runs=${BENCH_RUNS:-3}
work=$(mktemp -d)
# The bench's PostgreSQL server needs to reach its folder as its own user.
chmod 755 "$work"
source "$(dirname "${BASH_SOURCE[0]}")/server_process.sh"
cleanup() {
    stop_server
    bash "$repo/tests/backend/postgres.sh" stop "$work/pg" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

reference=""
if git -C "$repo" cat-file -e "$reference_commit^{commit}" 2>/dev/null; then
    mkdir -p "$work/reference"
    git -C "$repo" archive "$reference_commit" tools/backend | tar -x -C "$work/reference"
    src=$work/reference/tools/backend
    # shellcheck disable=SC2046
    if g++ -O2 -std=c++20 -o "$work/reference/findlet-backend" "$src/main.cpp" \
        "$src/BackendServer.cpp" "$src/DatabaseTree.cpp" -I"$src" \
        $(pkg-config --cflags --libs cpp-httplib) -pthread 2>"$work/reference/build.log"; then
        reference=$work/reference/findlet-backend
    else
        echo "(the file store of $reference_commit did not build; it is left out)"
    fi
else
    echo "(commit $reference_commit is not in this clone; the file store is left out)"
fi
stores=(sqlite postgresql)
[ -n "$reference" ] && stores=(file "${stores[@]}")

bash "$repo/tests/backend/postgres.sh" start "$work/pg"
pg_socket=$work/pg
printf 'bench-admin-key-%s\n' "$$" >"$work/admin-key"

# Starts a server of the store on the tree; sets port.
start_server() { # store size
    local fifo=$work/out.$1.$2
    rm -f "$fifo"
    mkfifo "$fifo"
    case "$1" in
    file)
        cp "$work/tree-$2.json" "$work/file-$2.json"
        "$reference" --port 0 --data "$work/file-$2.json" >"$fifo" 2>>"$work/server.err" &
        ;;
    sqlite)
        rm -f "$work/sqlite-$2".sqlite*
        cp "$work/tree-$2.json" "$work/sqlite-$2.json"
        "$backend" --port 0 --data "$work/sqlite-$2.json" --admin-key-file "$work/admin-key" \
            >"$fifo" 2>>"$work/server.err" &
        ;;
    postgresql)
        psql -q "postgresql:///postgres?host=$pg_socket&user=findlet" \
            -c "CREATE DATABASE bench_$2" >/dev/null
        "$backend" --port 0 --database "postgresql:///bench_$2?host=$pg_socket&user=findlet" \
            --import-tree "$work/tree-$2.json" --admin-key-file "$work/admin-key" \
            >"$fifo" 2>>"$work/server.err" &
        ;;
    esac
    server_pid=$!
    local line
    read -r -t 600 line <"$fifo"
    port=${line##*:}
    port=${port%/}
}

figure() { # name files...
    local name=$1
    shift
    cat "$@" | sed -n "s/^$name //p" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}

printf '\n%-10s %-11s %10s %9s %10s %10s %9s %10s %9s %9s\n' "leaves" "store" "PUT ms" \
    "PUTs/s" "GETs/s" "GET p99" "beside/s" "p99 ms" "ratio" "bytes/PUT"
for size in "${sizes[@]}"; do
    "$load" tree "$size" "$work/tree-$size.json"
    for ((run = 0; run < runs; run++)); do
        for store in "${stores[@]}"; do
            [ "$store" = postgresql ] && PGOPTIONS=--client-min-messages=warning \
                psql -q "postgresql:///postgres?host=$pg_socket&user=findlet" \
                    -c "DROP DATABASE IF EXISTS bench_$size" >/dev/null
            start_server "$store" "$size"
            "$load" measure "$port" "$server_pid" >"$work/m.$store.$run" 2>>"$work/server.err" ||
                true
            stop_server
        done
    done
    for store in "${stores[@]}"; do
        files=("$work/m.$store".*)
        alone=$(figure gets_per_s_alone "${files[@]}")
        beside=$(figure gets_per_s_beside_writer "${files[@]}")
        ratio=$(awk -v a="${alone:-0}" -v b="${beside:-0}" 'BEGIN { if (a > 0) printf "%.2f", b / a; else print "-" }')
        bytes=$(figure bytes_written_per_put "${files[@]}")
        [ "$store" = postgresql ] && bytes="-"
        printf '%-10s %-11s %10s %9s %10s %10s %9s %10s %9s %9s\n' "$size" "$store" \
            "$(figure put_one_client_median_ms "${files[@]}")" \
            "$(figure puts_per_s_50_clients "${files[@]}")" "$alone" \
            "$(figure gets_p99_ms_alone "${files[@]}")" "$beside" \
            "$(figure gets_p99_ms_beside_writer "${files[@]}")" "$ratio" "${bytes:--}"
    done
    rm -f "$work"/*-"$size".json "$work"/*-"$size".sqlite* "$work"/m.*
done
echo "Leaves are values; a message holds five (1M leaves: 200k messages). Goals at 100k nodes:"
echo "one PUT <= 1 ms; 50-client PUTs >= 5,000/s; GETs beside a writer >= half of GETs alone"
echo "(ratio >= 0.5) with p99 <= 10 ms; a PUT's cost the same at every size."

echo
echo "Connections held open while a new client is still answered within 1 s:"
for store in "${stores[@]}"; do
    [ "$store" = postgresql ] && continue
    "$load" tree 1000 "$work/tree-1000.json"
    start_server "$store" 1000
    "$load" connections "$port" >"$work/c"
    stop_server
    printf '  %-10s idle %5s   stalled mid-headers %5s\n' "$store" \
        "$(figure idle_connections_held "$work/c")" "$(figure stalled_connections_held "$work/c")"
done
