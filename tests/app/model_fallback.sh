#!/usr/bin/env bash
# A renderer whose model is missing or broken is drawn as its primitive, and each such model is logged once however
# many frames draw it; a shipped model is drawn in place of its primitive.
#   model_fallback.sh BRIMWALD PNG_CHECK FIXTURES SHOT.png
# Exits 77 (skipped) without a virtual X server.
source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
game=$1 checker=$2 fixtures=$3 shot=$4
data_dir=$window_work/data log=$window_work/log
rm -f "$shot"
"$game" play "$fixtures/ModelFallback.json" --bare --content "$fixtures" --window 540x960 --frames 30 \
  --screenshot "$shot" --data-dir "$data_dir" --log-level warning 2>"$log"
rc=$?
if [[ $rc -ne 0 ]]; then
  echo "brimwald play exited with $rc"; cat "$log"; exit 1
fi
for name in "no/such/model" "broken"; do
  n=$(grep -c "model '$name' is drawn as its primitive" "$log")
  if [[ $n -ne 1 ]]; then
    echo "model '$name' was logged $n times, not once:"; cat "$log"; exit 1
  fi
done
if grep -q "model 'pickup/star'" "$log"; then
  echo "the shipped model was not drawn:"; cat "$log"; exit 1
fi
# The stand-ins glow magenta and cyan; the shipped star's blue-glowing stand-in is not drawn.
"$checker" "$shot" --has ff00ff --has 00ffff --lacks 0000ff
