#!/usr/bin/env bash
# Makes sure a local CUPS runs with a PDF queue "PDF" as the default printer, so that
# the printing tests print for real. The queue writes every job as a PDF file into
# the folder named by `Out` in /etc/cups/cups-pdf.conf (set here to
# /var/tmp/sprachwabe-pdf), named after the job's title.
#
# Needs the packages cups and printer-driver-cups-pdf (tools/install-deps.sh --tests).
# Runs without systemd: cupsd is started as a plain daemon when none answers.
# Safe to run again: a running scheduler and an existing queue are reused.
set -euo pipefail

out=/var/tmp/sprachwabe-pdf
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

if ! command -v cupsd >/dev/null || [ ! -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ]; then
  echo "start-print-queue: cups or printer-driver-cups-pdf is missing (tools/install-deps.sh --tests)" >&2
  exit 1
fi

$SUDO mkdir -p "$out"
$SUDO chmod 1777 "$out"
if ! grep -qx "Out $out" /etc/cups/cups-pdf.conf; then
  $SUDO sed -i "s|^#\?Out .*|Out $out|" /etc/cups/cups-pdf.conf
fi

# Not `cupsd -l`: that one ends when it is idle.
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  $SUDO mkdir -p /run/cups
  $SUDO cupsd
  for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.1
  done
fi

if ! lpstat -p PDF >/dev/null 2>&1; then
  # Without TitlePref=1 the file names come out mangled.
  $SUDO lpadmin -p PDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -o TitlePref=1
fi
# lpadmin -d, not lpoptions -d: the default belongs to the system, not to one user.
if ! lpstat -d 2>/dev/null | grep -q ": PDF$"; then
  $SUDO lpadmin -d PDF
fi
lpstat -d
