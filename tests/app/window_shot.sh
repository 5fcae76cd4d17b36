#!/usr/bin/env bash
# Opens the game window under a virtual X server, renders frames, saves the last one and checks the picture.
#   window_shot.sh BRIMWALD PNG_CHECK SHOT.png SCENE [png_check options...]
# Exits 77 (skipped) when xvfb-run is not installed.
set -uo pipefail
game=$1 checker=$2 shot=$3 scene=$4
shift 4
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIP: xvfb-run is not installed (the xvfb package), so the window cannot be opened here"
  exit 77
fi
data_dir=$(mktemp -d)
trap 'rm -rf "$data_dir"' EXIT
rm -f "$shot"
# No sound card under a virtual display: SDL's dummy driver keeps the audio path running quietly.
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$game" play "$scene" --frames 120 --screenshot "$shot" --data-dir "$data_dir" --log-level warning
rc=$?
if [[ $rc -ne 0 ]]; then
  echo "brimwald play exited with $rc"
  exit 1
fi
if [[ ! -s "$shot" ]]; then
  echo "no screenshot was written to $shot"
  exit 1
fi
exec "$checker" "$shot" "$@"
