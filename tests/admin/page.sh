#!/usr/bin/env bash
# Runs page_test.py with a Python that has the websockets module (Debian's python3-websockets).
#   page.sh BACKEND WORKDIR [PYTHON]
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for python in ${3:-} python3 /usr/bin/python3; do
    if "$python" -c "import websockets" 2>/dev/null; then
        exec "$python" "$here/page_test.py" "$1" "$2"
    fi
done
echo "page.sh: no Python with the websockets module (Debian's python3-websockets)" >&2
exit 1
