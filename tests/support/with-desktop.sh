#!/usr/bin/env bash
# Runs a command inside a desktop of its own: an Xvfb display that no other
# run uses, a session bus of its own, the openbox window manager, a trayer
# tray host and the xcompmgr compositor, with temporary XDG folders. Every
# process started here is ended when the command ends, also when it fails.
#   with-desktop.sh [--no-tray] [--status-notifier WATCHER] COMMAND [ARGS...]
# --no-tray: no XEmbed tray host (trayer) runs.
# --status-notifier WATCHER: runs the program WATCHER on the session bus and
#   waits until it owns org.kde.StatusNotifierWatcher (a StatusNotifier tray).
# --accessibility: runs the accessibility bus (AT-SPI) with its registry, as
#   a desktop with a screen reader does, and has Qt programs serve it.
set -u

tray=yes
watcher=
accessibility=no
while [ $# -gt 0 ]; do
  case "$1" in
    --no-tray) tray=no; shift ;;
    --accessibility) accessibility=yes; shift ;;
    --status-notifier) watcher=$2; shift 2 ;;
    *) break ;;
  esac
done

source "$(dirname "${BASH_SOURCE[0]}")/desktop-common.sh"
begin_session desktop

# Xvfb picks a free display number itself and writes it to the fd we give.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 -u "$displayfd" number || {
  echo "with-desktop: Xvfb did not start" >&2
  cat "$tmp/xvfb.log" >&2
  exit 1
}
export DISPLAY=":$number"

unset QT_QPA_PLATFORM

# A session bus of the desktop's own: programs find no bus of the caller's,
# and libdbus does not launch a stray one for the display.
exec {busfd}<> <(:)
dbus-daemon --session --nofork --nopidfile --address="unix:path=$tmp/bus" \
  --print-address="$busfd" >"$tmp/dbus.log" 2>&1 &
pids+=($!)
read -r -t 20 -u "$busfd" DBUS_SESSION_BUS_ADDRESS || {
  echo "with-desktop: the session bus did not start" >&2
  cat "$tmp/dbus.log" >&2
  exit 1
}
export DBUS_SESSION_BUS_ADDRESS
if [ -n "$watcher" ]; then
  "$watcher" >"$tmp/watcher.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null |
      grep -q 'boolean true' && break
    sleep 0.05
  done
fi

# The bus launcher starts a bus daemon of its own, and that daemon starts the
# registry on the first call: both are asked for their process ids, so that
# they end with the session too.
start_accessibility_bus() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$tmp/atspi.log" 2>&1 &
  pids+=($!)
  local address=
  for _ in $(seq 200); do
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') && [ -n "$address" ] && break
    sleep 0.05
  done
  [ -n "$address" ] || { echo "with-desktop: no accessibility bus" >&2; exit 1; }
  local name pid
  for name in org.freedesktop.DBus org.a11y.atspi.Registry; do
    pid=$(dbus-send --bus="$address" --print-reply=literal --dest=org.freedesktop.DBus \
      /org/freedesktop/DBus org.freedesktop.DBus.StartServiceByName string:"$name" uint32:0 \
      >/dev/null 2>&1
    dbus-send --bus="$address" --print-reply=literal --dest=org.freedesktop.DBus \
      /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID string:"$name" \
      2>/dev/null | awk '{print $2}')
    [ -n "$pid" ] && pids+=("$pid")
  done
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
[ "$accessibility" = yes ] && start_accessibility_bus

openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xcompmgr >"$tmp/xcompmgr.log" 2>&1 &
pids+=($!)
if [ "$tray" = yes ]; then
  trayer --edge bottom --align right --widthtype request --height 32 >"$tmp/trayer.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    xdotool search --classname '^panel$' >/dev/null 2>&1 && break
    sleep 0.05
  done
fi

"$@"
