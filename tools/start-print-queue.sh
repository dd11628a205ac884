#!/usr/bin/env bash
# Starts a private CUPS scheduler for the printing tests and prints what a test run
# needs to reach it. Everything lives in one folder (build/print-queue by default):
# its configuration, spool, logs, the socket cups.sock and pdf/, where its queue
# "PDF" (the scheduler's default printer) writes every job as the PDF the program sent,
# named after the job's title. The system's CUPS, /etc/cups and its default printer
# stay as they are; only clients started with CUPS_SERVER=<folder>/cups.sock see it.
#
#   tools/start-print-queue.sh [folder]   starts it (stopping one left in the folder)
#   tools/stop-print-queue.sh [folder]    stops it
#
# Needs the package cups (tools/install-deps.sh --tests). Runs as root or as any user.
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
root="${1:-$tools/../build/print-queue}"
mkdir -p "$root"
root="$(cd "$root" && pwd)"

if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null || [ ! -x /usr/lib/cups/daemon/cups-exec ]; then
  echo "start-print-queue: cups is missing (tools/install-deps.sh --tests)" >&2
  exit 1
fi
"$tools/stop-print-queue.sh" "$root"

rm -rf "$root/conf" "$root/bin" "$root/spool" "$root/cache" "$root/state" "$root/log"
mkdir -p "$root/conf" "$root/bin/backend" "$root/bin/daemon" "$root/bin/filter" "$root/spool/tmp" \
         "$root/cache" "$root/state" "$root/log" "$root/pdf"
chmod 1777 "$root/pdf"
# A scheduler run by root runs its helpers only from root's files that nobody else may
# change; copies keep the source tree out of that.
install -m 0755 "$tools/print-queue/pdffolder" "$root/bin/backend/pdffolder"
install -m 0755 /usr/lib/cups/daemon/cups-exec "$root/bin/daemon/cups-exec"
user=""
if [ "$(id -u)" -eq 0 ]; then
  # Its jobs run as lp, which must reach the PDF folder.
  user=$'User lp\nGroup lp'
  chmod 0755 "$root"
fi

cat >"$root/conf/cups-files.conf" <<CONF
ServerRoot $root/conf
ServerBin $root/bin
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
$user
CONF
cat >"$root/conf/cupsd.conf" <<CONF
Listen $root/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

cupsd -f -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" </dev/null >>"$root/log/cupsd.out" 2>&1 &
echo $! >"$root/cupsd.pid"
export CUPS_SERVER="$root/cups.sock"
for _ in $(seq 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  echo "start-print-queue: the scheduler did not start; see $root/log" >&2
  exit 1
fi
# A raw queue: the backend gets the program's PDF unchanged.
lpadmin -p PDF -E -v "pdffolder:$root/pdf" -m raw 2>/dev/null
lpadmin -d PDF
echo "CUPS_SERVER=$CUPS_SERVER"
