#!/usr/bin/env bash
# A picture of the progress window: an earlier-version library with many titles
# is seeded, and the setup host runs the install through LbInstaller.dll under
# Xvfb with Wine's X11 driver. While the content update runs, the screen is
# taken and cut to the setup window with the progress window over it:
# docs/progress-window.png.
#
# The prefix is a copy of the lanes' template with the graphics driver set to
# x11 (the test prefixes keep the null driver). xvfb, imagemagick and
# x11-utils are installed here when missing, and fonts-wine for the Marlett
# font of the caption buttons. The setup host's --pump-delay-ms slows each
# title of the update so that the picture catches it half-way.
#
# Settings: LB_DEMO_LANE (win64), LB_SCREENSHOT_BUILD (build/<lane>),
# LB_SCREENSHOT_OUT (docs/progress-window.png), LB_SCREENSHOT_TITLES (40),
# LB_SCREENSHOT_DELAY_MS (250).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. "$root/tools/wine-env.sh"
lane=${LB_DEMO_LANE:-win64}
build=${LB_SCREENSHOT_BUILD:-$root/build/$lane}
bin=$build/bin
out=${LB_SCREENSHOT_OUT:-$root/docs/progress-window.png}
titles=${LB_SCREENSHOT_TITLES:-40}
delay_ms=${LB_SCREENSHOT_DELAY_MS:-250}
prefix=$build/screenshot/wine-prefix
if [ "$lane" = win32 ]; then loader=/usr/lib/wine/wine; else loader=/usr/lib/wine/wine64; fi

# The setup host's window, as SetupHost.cpp opens it.
setup_geometry=640x480+100+100
screen='800x600x24'

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_tools() {
  local missing=()
  command -v xvfb-run >/dev/null || missing+=(xvfb)
  command -v import >/dev/null || missing+=(imagemagick)
  command -v xwininfo >/dev/null || missing+=(x11-utils)
  # Wine draws the caption buttons with its Marlett font; without it they show as "0 1 r".
  [ -f /usr/share/wine/fonts/marlett.ttf ] || missing+=(fonts-wine)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "screenshot: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" \
    >/dev/null ||
    { as_root apt-get update -qq && as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; }
}

wine_run() {
  wine_env "$prefix" "$loader" "$@" </dev/null
}

# The earlier version's catalogue: $titles titles over four categories, and a
# console folder holding one file of the user's.
seed_earlier_library() {
  local reg=$prefix/drive_c/seed.reg
  local categories=(Games Puzzles Sports Classics)
  local names=(Pinball Chess Tangram "Space Race" Mahjong Sudoku Checkers "Gold Rush" Solitaire
    Snake "Brick Breaker" Crosswords Backgammon "Lunar Lander" Minesweeper Reversi)
  {
    printf 'REGEDIT4\n\n'
    local i category title key
    for i in $(seq 0 $((titles - 1))); do
      category=$((i % ${#categories[@]}))
      title="${names[$((i % ${#names[@]}))]} $((i / ${#names[@]} + 1))"
      key='HKEY_CURRENT_USER\Software\Tessarine\LudoBox\content\categories\c'$category
      printf '[%s]\n@="%s"\n\n' "$key" "${categories[$category]}"
      printf '[%s\\movies\\t%03d]\n@="%s"\n\n' "$key" "$i" "$title"
      printf '[%s\\movies\\t%03d\\position]\n@="%d"\n\n' "$key" "$i" "$((i + 1))"
    done
    printf '[HKEY_CURRENT_USER\\Software\\Tessarine\\Vantor\\location\\Console]\n'
    printf '@="C:\\\\Ludobox\\\\Earlier\\\\"\n\n'
  } >"$reg"
  mkdir -p "$prefix/drive_c/Ludobox/Earlier"
  echo "high scores" >"$prefix/drive_c/Ludobox/Earlier/scores.txt"
  wine_run reg import 'C:\seed.reg' >/dev/null 2>&1
}

# Runs inside Xvfb: the install, and the picture taken half-way through it.
take_picture() {
  rm -rf "$prefix"
  tools/wine-prefix.sh ensure "$prefix" "$loader"
  tools/wine-prefix.sh start "$prefix" "$loader"
  trap 'tools/wine-prefix.sh stop "$prefix" "$loader"' EXIT
  wine_run reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f >/dev/null 2>&1
  # Wine draws the caption buttons with the Marlett font; it reads the fonts
  # in the prefix's own font folder.
  cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/"
  # Without a window manager, Wine draws the captions and frames itself.
  wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  seed_earlier_library

  local work
  work=$(mktemp -d)
  (cd "$bin" && wine_run setup_host.exe install --maindir 'C:\Ludobox\Library' --version 2.0 \
    --pump-delay-ms "$delay_ms") >"$work/host.log" 2>&1 &
  local host=$!

  # Wait for the progress window, then for about half of the titles.
  local shown=0
  for _ in $(seq 1 600); do
    if xwininfo -name 'Updating Content' >/dev/null 2>&1; then
      shown=1
      break
    fi
    kill -0 "$host" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$shown" = 0 ]; then
    wait "$host" || true
    tr -d '\r' <"$work/host.log" >&2
    echo "screenshot: the progress window did not show" >&2
    exit 1
  fi
  sleep "$(awk -v n="$titles" -v ms="$delay_ms" 'BEGIN { printf "%.2f", n * ms / 2000 }')"
  mkdir -p "$(dirname "$out")"
  import -window root -crop "$setup_geometry" +repage "$out"
  wait "$host"
  tr -d '\r' <"$work/host.log"
  rm -rf "$work"
  echo "screenshot: $out"
}

if [ "${1:-}" = --inside-xvfb ]; then
  take_picture
  exit 0
fi

if [ ! -f "$bin/setup_host.exe" ] || [ ! -f "$bin/LbInstaller.dll" ]; then
  tools/build.sh "$lane"
fi
install_tools
xvfb-run -a -s "-screen 0 $screen" "$0" --inside-xvfb
