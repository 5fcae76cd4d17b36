#!/usr/bin/env bash
# Every shipped scene in a portrait and a landscape window with the contrast check on: fails when any text reads
# below 4.5:1 against what is drawn behind it. The main menu is walked through its pages by a script.
#   contrast_check.sh BRIMWALD DATA_FOLDER MENU_SCRIPT
# Exits 77 (skipped) when xvfb-run is not installed.
set -uo pipefail
game=$1 data=$2 menu_script=$3
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIP: xvfb-run is not installed (the xvfb package), so the window cannot be opened here"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# One virtual server; four windows at a time on it (each run has its own data folder).
xvfb-run -a -s "-screen 0 2600x1500x24" bash -c '
  game=$1 data=$2 menu_script=$3 work=$4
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
  if compgen -G "$work/*.failed" > /dev/null; then cat "$work"/*.failed; exit 1; fi' contrast "$game" "$data" "$menu_script" "$work"
