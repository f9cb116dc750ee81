#!/usr/bin/env bash
# Owns the Wine prefixes of the build lanes.
#   wine-prefix.sh ensure PREFIX [LOADER]  make PREFIX when missing (a copy of the machine's template)
#   wine-prefix.sh start  PREFIX [LOADER]  ensure, then keep one wineserver alive for a test run
#   wine-prefix.sh stop   PREFIX [LOADER]  stop that wineserver (the registry reaches the disk then)
# The template is made once per machine (wineboot takes minutes once the 32-bit
# half is registered) and copied in seconds. Windows are headless: the null
# graphics driver is set in it.
set -eu
command=$1
prefix=$2
loader=${3:-/usr/lib/wine/wine64}
server=/usr/lib/wine/wineserver
template=${LB_WINE_TEMPLATE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/ludobox/wine-prefix-v1}

. "$(dirname "$0")/wine-env.sh"

make_template() {
  mkdir -p "$(dirname "$template")"
  exec 9>"$template.lock"
  flock 9
  if [ ! -f "$template/.ready" ]; then
    echo "wine-prefix: making the Wine prefix template (once per machine, a few minutes)" >&2
    rm -rf "$template"
    wine_env "$template" /usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1
    wine_env "$template" /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
      </dev/null >/dev/null 2>&1
    wine_env "$template" "$server" -w
    touch "$template/.ready"
  fi
  exec 9>&-
}

ensure_prefix() {
  [ -f "$prefix/.ready" ] && return 0
  make_template
  mkdir -p "$(dirname "$prefix")"
  exec 8>"$prefix.lock"
  flock 8
  if [ ! -f "$prefix/.ready" ]; then
    rm -rf "$prefix"
    cp -a "$template" "$prefix"
  fi
  exec 8>&-
}

case "$command" in
  ensure)
    ensure_prefix
    ;;
  start)
    ensure_prefix
    wine_env "$prefix" "$server" -k >/dev/null 2>&1 || true
    wine_env "$prefix" setsid "$server" -p </dev/null >/dev/null 2>&1 &
    # Let Wine's background services settle now, outside any test's output pipe.
    # (always the 64-bit loader: the services are 64-bit, and a 32-bit start is emulated)
    wine_env "$prefix" /usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
    ;;
  stop)
    wine_env "$prefix" "$server" -k >/dev/null 2>&1 || true
    ;;
  *)
    echo "usage: wine-prefix.sh ensure|start|stop PREFIX [LOADER]" >&2
    exit 2
    ;;
esac
