#!/usr/bin/env bash
# A renderer whose model is missing or broken is drawn as its primitive, and each such model is logged once however
# many frames draw it; a shipped model is drawn in place of its primitive.
#   model_fallback.sh BRIMWALD PNG_CHECK FIXTURES SHOT.png
# Exits 77 (skipped) when xvfb-run is not installed.
set -uo pipefail
game=$1 checker=$2 fixtures=$3 shot=$4
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIP: xvfb-run is not installed (the xvfb package), so the window cannot be opened here"
  exit 77
fi
data_dir=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$data_dir" "$log"' EXIT
rm -f "$shot"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" \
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
exec "$checker" "$shot" --has ff00ff --has 00ffff --lacks 0000ff
