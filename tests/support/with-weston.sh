#!/usr/bin/env bash
# Runs a command inside a Wayland session of its own: a headless weston
# compositor with XWayland, temporary XDG folders and a runtime folder of
# mode 0700. The command sees WAYLAND_DISPLAY and the DISPLAY that XWayland
# listens on, and no QT_QPA_PLATFORM. Every process started here is ended
# when the command ends, also when it fails.
#   with-weston.sh COMMAND [ARGS...]
set -u

source "$(dirname "${BASH_SOURCE[0]}")/desktop-common.sh"
begin_session weston

# No bus of the user's: programs that want one find none and start none.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/no-bus"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY

socket="mvaddr-wayland-$$"
weston --backend=headless-backend.so --xwayland --socket="$socket" --width=1024 --height=768 \
  --idle-time=0 >"$tmp/weston.log" 2>&1 &
pids+=($!)

# weston names the X display XWayland will listen on in its log.
number=""
for _ in $(seq 200); do
  number=$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$tmp/weston.log" | head -n 1)
  [ -n "$number" ] && [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  sleep 0.05
done
if [ -z "$number" ]; then
  echo "with-weston: weston or its XWayland did not start" >&2
  cat "$tmp/weston.log" >&2
  exit 1
fi
export WAYLAND_DISPLAY="$socket" DISPLAY=":$number"
# XWayland starts on the first X client; wait until it answers.
for _ in $(seq 200); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done

"$@"
