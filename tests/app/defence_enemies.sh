#!/usr/bin/env bash
# The enemies of a tower-defence level stand out on the road mid-wave: a stretch of road (and the grass the
# walkers rise above) shot 5 s in, after START WAVES, must differ from the same stretch before any wave, in at
# least a tenth of its pixels, so enemies a few pixels tall do not pass.
#   defence_enemies.sh BRIMWALD PNG_CHECK OUT_DIR SCENE WxH START_SCRIPT X,Y,W,H
# Exits 77 (skipped) without a virtual X server.
source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
game=$1 checker=$2 out=$3 scene=$4 size=$5 start=$6 stretch=$7
before="$out/enemies_${scene}_${size}_before.png" during="$out/enemies_${scene}_${size}_during.png"
rm -f "$before" "$during"
"$game" play "$scene" --window "$size" --seconds 0.4 --screenshot "$before" --data-dir "$window_work/before" \
  --log-level warning &
"$game" play "$scene" --window "$size" --seconds 5 --input "$start" --screenshot "$during" \
  --data-dir "$window_work/during" --log-level warning &
for run in before during; do
  wait -n || { echo "brimwald play failed"; exit 1; }
done
"$checker" "$during" --region "$stretch" --differs "$before"
