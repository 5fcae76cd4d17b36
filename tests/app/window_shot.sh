#!/usr/bin/env bash
# Opens the game window on a scene, saves its last frame and checks the picture.
#   window_shot.sh BRIMWALD PNG_CHECK SHOT.png SCENE [play options...] [-- png_check options...]
# The play options say how long to run and what to press (--frames N or --seconds S, --window WxH, --input FILE);
# the run has a fresh data folder of its own. Exits 77 (skipped) without a virtual X server.
source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
game=$1 checker=$2 shot=$3 scene=$4
shift 4
play=()
while (($#)) && [[ $1 != -- ]]; do play+=("$1"); shift; done
(($#)) && shift
rm -f "$shot"
"$game" play "$scene" "${play[@]}" --screenshot "$shot" --data-dir "$window_work/data" --log-level warning
rc=$?
if [[ $rc -ne 0 ]]; then
  echo "brimwald play exited with $rc"
  exit 1
fi
if [[ ! -s "$shot" ]]; then
  echo "no screenshot was written to $shot"
  exit 1
fi
"$checker" "$shot" "$@"
