#!/usr/bin/env bash
# The Find dialog's text boxes as a screen reader reads them: a private X server (Xvfb, on the first
# free display from :100 on) and a private session bus, on which the accessibility bus starts as
# the program asks for it; there find_dialog.py starts the program's Find dialog (the helper given)
# and drives it through the bus. Every wait is bounded; nothing is left running.
# Usage: find_dialog.sh FIND_DIALOG_HELPER
set -euo pipefail
helper=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "find_dialog: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

# Xvfb writes its display number to standard output once it listens, and exits at once when the
# display is taken (by another test started at the same time, say): then the next one is tried.
for display in $(seq 100 199); do
  if [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; then continue; fi
  exec {xvfb_out}< <(exec Xvfb ":$display" -displayfd 1 -nolisten tcp -screen 0 1280x1024x24 2>>"$work/xvfb.log")
  xvfb_pid=$!
  if read -r -t 30 -u "$xvfb_out" ready && [ "$ready" = "$display" ]; then break; fi
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
if [ -z "$xvfb_pid" ]; then
  echo "find_dialog: no X server could be started on :100 to :199" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"

# The program's own files, and the buses' sockets, in a folder of this run alone.
mkdir -m 700 "$work/home" "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

timeout --kill-after=10 150 dbus-run-session -- /usr/bin/python3 "$here/find_dialog.py" "$helper"
