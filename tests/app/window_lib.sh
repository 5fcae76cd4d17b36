# What every window test script shares; source it before anything else:
#   source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
# It exits 77 (ctest's "skipped", with the reason) when there is no virtual X server to open the window on, then
# starts one of its own and exports DISPLAY for it: Xvfb takes the first free display number itself
# (-displayfd), so window tests can run side by side without racing for a number. SDL gets its dummy audio driver
# (no sound card under a virtual display). `$window_work` is a temporary folder; the server and the folder go
# when the script exits. WINDOW_SCREEN (before sourcing) sets the server's screen, default 1920x1080x24 (room
# for a 540x960 and a 960x540 window).
set -uo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed (the xvfb package), so the window cannot be opened here"
  exit 77
fi
window_work=$(mktemp -d)
window_xvfb_pid=
window_stop() {
  if [[ -n $window_xvfb_pid ]]; then
    kill "$window_xvfb_pid" 2>/dev/null
  fi
  rm -rf "$window_work"
}
trap window_stop EXIT
mkfifo "$window_work/display"
# Started from a subshell, so the server is no job of this shell and a script's plain `wait` (for the windows it
# runs side by side) does not wait for it.
window_xvfb_pid=$(
  Xvfb -displayfd 3 -screen 0 "${WINDOW_SCREEN:-1920x1080x24}" -nolisten tcp >/dev/null </dev/null \
    2>"$window_work/xvfb.log" 3>"$window_work/display" &
  echo $!)
# The server writes its display number once it accepts clients; it closes the pipe unwritten when it fails.
window_display=
read -r window_display <"$window_work/display"
if [[ -z $window_display ]]; then
  echo "the virtual X server did not start:"; cat "$window_work/xvfb.log"
  exit 1
fi
export DISPLAY=":$window_display"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
