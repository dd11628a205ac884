#!/usr/bin/env bash
# Stops the private print scheduler that tools/start-print-queue.sh started in the
# folder (build/print-queue by default), if one runs there.
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
root="${1:-$tools/../build/print-queue}"
[ -d "$root" ] || exit 0
root="$(cd "$root" && pwd)"
pidfile="$root/cupsd.pid"
[ -f "$pidfile" ] || exit 0
pid="$(cat "$pidfile")"
rm -f "$pidfile"
# Only a cupsd started from this folder's configuration.
if [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "-c $root/conf/cupsd.conf"; then
  kill "$pid"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  # A scheduler still busy with a job after five seconds is not waited for.
  kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
fi
rm -f "$root/cups.sock"
