# Sourced by every script that runs Windows programs: the one Wine environment
# of the project. The lane's prefix; no debug output; no browser engines or menu
# builder; no debugger, so a crash ends the process. The locale is fixed,
# because Wine maps the bytes of ANSI file names through it: a name holding a
# byte above 0x7f must reach the disk alike on every machine.

# wine_export PREFIX: the environment, for this shell and what it starts.
wine_export() {
  export WINEPREFIX="$1" WINEDEBUG=-all \
    WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d' \
    LANG=C.UTF-8 LC_ALL=C.UTF-8
}

# wine_env PREFIX COMMAND [ARGS...]: COMMAND run in that environment.
wine_env() {
  (
    wine_export "$1"
    exec "${@:2}"
  )
}
