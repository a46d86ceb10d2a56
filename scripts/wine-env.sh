# Sourced: the Wine settings of every run (own prefix under the build folder, no Mono/Gecko).
export WINEDEBUG=-all
# No Mono/Gecko prompts, and no menu entries on the host for the shortcuts we make.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX="${WINEPREFIX:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/wineprefix}"
export WINEARCH=win64
# A Western code page (1252) inside Wine, whatever the host's locale.
export LC_ALL=C.UTF-8
# Wine's desktop process belongs to the X display of the first window; a new display needs a
# new Wine session.
wine_new_session() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
wine_prefix_ready() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  # Wine links the user's Desktop and Documents to the host's home: make them folders of the
  # prefix, so shortcuts the wizard puts there stay inside it.
  local link
  for link in "$WINEPREFIX"/drive_c/users/*/*; do
    [ -L "$link" ] || continue
    rm -f "$link" && mkdir -p "$link"
  done
}
