#!/usr/bin/env bash
# Stops the private WebDAV server of tools/start-dav-server.sh in the folder given
# (build/dav-server by default) and waits until it is gone. Its data and ports stay
# for the next start.
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
root="${1:-$tools/../build/dav-server}"
pidfile="$root/run/httpd.pid"
[ -s "$pidfile" ] || exit 0
pid="$(cat "$pidfile")"
if kill -0 "$pid" 2>/dev/null; then
  kill -TERM "$pid"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null || true
fi
rm -f "$pidfile"
