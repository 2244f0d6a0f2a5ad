# Sourced by the scripts that run a command inside a desktop of its own
# (with-desktop.sh, with-weston.sh); not run by itself.
#
# begin_session NAME: makes the session's temporary folder ($tmp) with XDG
# folders in it (the runtime folder of mode 0700), exports the XDG variables
# and MVADDR_DESKTOP_TMP, and ends every process whose id the caller adds to
# `pids` when the script ends, also when it fails, last started first.

end_session() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$tmp"
}

begin_session() {
  pids=()
  tmp=$(mktemp -d "/tmp/mvaddr-$1.XXXXXX")
  trap end_session EXIT
  trap 'exit 130' INT TERM
  mkdir -m 700 "$tmp/runtime"
  mkdir -p "$tmp/data" "$tmp/config" "$tmp/cache"
  export XDG_RUNTIME_DIR="$tmp/runtime" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config"
  export XDG_CACHE_HOME="$tmp/cache" MVADDR_DESKTOP_TMP="$tmp"
}
