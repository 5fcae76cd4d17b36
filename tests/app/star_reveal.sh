#!/usr/bin/env bash
# The end screen's star reveal in the window: a scripted win of Level1 with all three stars and one with none,
# each shot in a 540x960 window once the reveal is over; the star area of the two pictures must differ.
#   star_reveal.sh BRIMWALD PNG_CHECK OUT_DIR THREE_STARS.jsonl NO_STARS.jsonl
# Exits 77 (skipped) when xvfb-run is not installed.
set -uo pipefail
game=$1 checker=$2 out=$3 three=$4 none=$5
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIP: xvfb-run is not installed (the xvfb package), so the window cannot be opened here"
  exit 77
fi
shoot() {
  local script=$1 shot=$2 data_dir
  data_dir=$(mktemp -d)
  rm -f "$shot"
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$game" play Level1 --window 540x960 --frames 130 --input "$script" --screenshot "$shot" \
    --data-dir "$data_dir" --log-level warning
  local rc=$?
  rm -rf "$data_dir"
  if [[ $rc -ne 0 || ! -s "$shot" ]]; then
    echo "brimwald play exited with $rc for $script"
    exit 1
  fi
}
shoot "$three" "$out/stars3.png"
shoot "$none" "$out/stars0.png"
# The three star slots sit at 130..410 x 315..395 of the portrait window.
region=120,305,300,100
exec "$checker" "$out/stars3.png" --region $region --differs "$out/stars0.png"
