#!/usr/bin/env bash
# Every shipped scene in a portrait and a landscape window with the contrast check on: fails when any text reads
# below 4.5:1 against what is drawn behind it. The main menu is walked through its pages by a script.
#   contrast_check.sh BRIMWALD DATA_FOLDER MENU_SCRIPT
# Exits 77 (skipped) without a virtual X server.
WINDOW_SCREEN=2600x1500x24
source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
game=$1 data=$2 menu_script=$3 work=$window_work
# Four windows at a time on the one server (each run has its own data folder).
check() {  # scene size
  local scene=$1 size=$2 out="$work/$1-$2" extra=() frames=6
  if [[ $scene == MainMenu ]]; then extra=(--input "$menu_script"); frames=52; fi
  if ! "$game" play "$scene" --window "$size" --frames $frames --check-contrast --data-dir "$out.data" \
         --log-level error "${extra[@]}" > "$out.txt" 2>&1; then
    { echo "$scene at $size:"; cat "$out.txt"; } > "$out.failed"
  fi
}
n=0
for file in "$data"/scenes/*.json; do
  for size in 540x960 1280x720; do
    check "$(basename "$file" .json)" "$size" &
    if (( ++n % 4 == 0 )); then wait; fi
  done
done
wait
if compgen -G "$work/*.failed" > /dev/null; then cat "$work"/*.failed; exit 1; fi
