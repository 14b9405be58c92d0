# Sourced by the backend benches: the one server process a bench runs at a time
# (server_pid, set when it starts) and how it stops.
server_pid=""
stop_server() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
        server_pid=""
    fi
}
