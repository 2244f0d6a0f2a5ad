#!/usr/bin/env bash
# Installs the build into a folder of its own (DESTDIR, prefix /usr) and
# checks what lands there: the executable, a valid desktop entry that starts
# it by its installed path and names its window class, and the icons at their
# sizes. Then runs the installed executable: --help with an empty environment,
# and a start on the test's desktop (with-desktop.sh runs this script), where
# it needs nothing beside the executable.
#   installed-tool.sh BUILD_DIR
set -u
build=$1
tmp=$(mktemp -d /tmp/mvaddr-install.XXXXXX)
root="$tmp/root"
tool_pid=""
cleanup() {
  [ -n "$tool_pid" ] && kill "$tool_pid" 2>/dev/null && wait "$tool_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! DESTDIR="$root" cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  fail "cmake --install failed"
  exit 1
fi

# Exactly these files, and nothing the tool would look for beside them.
expected="usr/bin/mvaddr
usr/share/applications/mvaddr.desktop
usr/share/icons/hicolor/32x32/apps/mvaddr.png
usr/share/icons/hicolor/48x48/apps/mvaddr.png
usr/share/icons/hicolor/64x64/apps/mvaddr.png
usr/share/icons/hicolor/scalable/apps/mvaddr.svg"
installed=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ:
$installed"

entry="$root/usr/share/applications/mvaddr.desktop"
if ! validation=$(desktop-file-validate "$entry" 2>&1) || [ -n "$validation" ]; then
  fail "desktop-file-validate: $validation"
fi
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Exec)" = '"/usr/bin/mvaddr"' ] || fail "Exec is '$(key Exec)'"
[ "$(key Icon)" = mvaddr ] || fail "Icon is '$(key Icon)'"
for k in Name 'Name\[zh_CN\]' Comment Categories; do
  [ -n "$(key "$k")" ] || fail "no $k"
done

for size in 32 48 64; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/mvaddr.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] ||
    fail "$icon is not ${size}x${size}"
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/mvaddr.svg" || fail "no SVG icon"

tool="$root/usr/bin/mvaddr"
help=$(env -i "$tool" --help 2>&1)
code=$?
if [ "$code" -ne 0 ] || ! grep -qF -- "--endpoint" <<<"$help"; then
  fail "--help ended with $code: $help"
fi

# The installed tool on the desktop: its window comes up with the class the
# entry names, and it runs in its own folder, where only it lies.
cd /
"$tool" >"$tmp/tool.log" 2>&1 &
tool_pid=$!
window=""
for _ in $(seq 200); do
  for w in $(xdotool search --all --onlyvisible --pid "$tool_pid" 2>/dev/null); do
    xwininfo -id "$w" | grep -q 'Width: 430' && window=$w
  done
  [ -n "$window" ] && break
  sleep 0.05
done
if [ -z "$window" ]; then
  fail "the installed tool showed no window"
  cat "$tmp/tool.log"
else
  class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"/\1/p')
  [ "$class" = "$(key StartupWMClass)" ] ||
    fail "window class '$class', StartupWMClass '$(key StartupWMClass)'"
  [ "$(readlink "/proc/$tool_pid/cwd")" = "$root/usr/bin" ] || fail "not run in its own folder"
fi
kill -0 "$tool_pid" 2>/dev/null || fail "the installed tool ended"

[ "$failures" -eq 0 ] && echo "installed tool: all checks passed"
[ "$failures" -eq 0 ]
