#!/usr/bin/env bash
# The end screen's star reveal in the window: a scripted win of Level1 with all three stars and one with none,
# each shot in a 540x960 window once the reveal is over; the star area of the two pictures must differ.
#   star_reveal.sh BRIMWALD PNG_CHECK OUT_DIR THREE_STARS.jsonl NO_STARS.jsonl
# Exits 77 (skipped) without a virtual X server.
source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
game=$1 checker=$2 out=$3 three=$4 none=$5
shoot() {
  local script=$1 shot=$2 data_dir
  data_dir=$(mktemp -d "$window_work/data.XXXX")
  rm -f "$shot"
  "$game" play Level1 --window 540x960 --seconds 2.5 --input "$script" --screenshot "$shot" \
    --data-dir "$data_dir" --log-level warning
  local rc=$?
  if [[ $rc -ne 0 || ! -s "$shot" ]]; then
    echo "brimwald play exited with $rc for $script"
    exit 1
  fi
}
shoot "$three" "$out/stars3.png"
shoot "$none" "$out/stars0.png"
# The three star slots sit at 130..410 x 315..395 of the portrait window.
region=120,305,300,100
"$checker" "$out/stars3.png" --region $region --differs "$out/stars0.png"
