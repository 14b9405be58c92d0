# Shared by the admin tool's tests: a local backend of the test's own with an admin key.
#   start_backend WORKDIR DATABASE   sets ROOT, ADMIN_KEY and BACKEND_PID
#   stop_backend
start_backend() {
    local work=$1 data=$2
    if [ ! -f "$work/admin.key" ]; then
        (umask 077 && head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$work/admin.key")
    fi
    ADMIN_KEY=$(cat "$work/admin.key")
    local fifo="$work/backend.out"
    rm -f "$fifo"
    mkfifo "$fifo"
    "$BACKEND" --port 0 --data "$data" --admin-key-file "$work/admin.key" \
        >"$fifo" 2>"$work/backend.err" &
    BACKEND_PID=$!
    local first=""
    read -r -t 60 first <"$fifo" || true
    ROOT=${first#listening on }
    if [ -z "$ROOT" ] || [ "$ROOT" = "$first" ]; then
        echo "the local backend did not start" >&2
        cat "$work/backend.err" >&2
        exit 1
    fi
}
stop_backend() {
    if [ -n "${BACKEND_PID:-}" ]; then
        kill "$BACKEND_PID" 2>/dev/null
        wait "$BACKEND_PID" 2>/dev/null
        BACKEND_PID=""
    fi
}
