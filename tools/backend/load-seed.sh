#!/usr/bin/env bash
# Loads a seed tree (connect rewards, the gifts for new devices, ...) into a running backend
# with the admin key: each top-level member of SEED replaces that node.
#
#   load-seed.sh ROOT KEYFILE SEED      (ROOT: "http://127.0.0.1:PORT/")
set -eu
if [ $# -ne 3 ]; then
    echo "usage: $0 ROOT KEYFILE SEED" >&2
    exit 2
fi
root=$1
key=$(cat "$2")
# The key goes to curl through a pipe, never on a command line that others can read.
curl --silent --show-error --fail --max-time 20 -X PATCH \
    -H @<(printf 'Authorization: Bearer %s\n' "$key") \
    -H 'Content-Type: application/json' --data-binary @"$3" "${root}.json" >/dev/null
