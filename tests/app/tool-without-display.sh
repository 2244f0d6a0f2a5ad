#!/usr/bin/env bash
# The tool's command line on a machine without a display: an empty
# environment (no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM). Help and
# mistakes are answered on the terminal, with exit codes 0 and 1.
#   tool-without-display.sh TOOL
set -u
tool=$1
out=$(mktemp -d /tmp/mvaddr-nodisplay.XXXXXX)
trap 'rm -rf "$out"' EXIT

failures=0
# check ARGUMENTS EXIT-CODE STREAM TEXT: runs the tool with the arguments (one
# word each) and checks its exit code and that the stream (out or err) holds
# the text.
check() {
  local arguments=$1 expected=$2 stream=$3 text=$4 code
  # shellcheck disable=SC2086
  env -i "$tool" $arguments >"$out/out" 2>"$out/err"
  code=$?
  if [ "$code" -ne "$expected" ] || ! grep -qF -- "$text" "$out/$stream"; then
    echo "FAIL: '$arguments' ended with $code (expected $expected) and its std$stream lacks '$text'"
    sed 's/^/  out: /' "$out/out"
    sed 's/^/  err: /' "$out/err"
    failures=$((failures + 1))
  else
    echo "ok: '$arguments' -> $code"
  fi
}

check "--help" 0 out "--endpoint <address>"
check "-h" 0 out "Usage: $tool [options]"
check "--bogus" 1 err "Unknown option 'bogus'."
check "--endpoint" 1 err "Missing value after '--endpoint'."
check "stray" 1 err "Unexpected argument: stray"
check "--bogus" 1 err "--page-prefix <prefix>"

[ "$failures" -eq 0 ]
