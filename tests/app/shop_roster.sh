#!/usr/bin/env bash
# The shop's roster in a portrait window: its first dragon, and the next two by presses on its next button; each
# picture shows a dragon in the roster's place, and each of another colour than the others.
#   shop_roster.sh BRIMWALD PNG_CHECK OUT_DIR
# Exits 77 (skipped) without a virtual X server.
source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
game=$1 checker=$2 out=$3
# Where the roster's dragon turns in a 540x960 window.
dragon=210,345,120,120
for n in 0 1 2; do
  : >"$window_work/next$n.jsonl"
  for ((press = 1; press <= n; ++press)); do
    echo "{\"at\": $((press)).0, \"click\": \"#btn-next\"}" >>"$window_work/next$n.jsonl"
  done
  rm -f "$out/shop_dragon$n.png"
  "$game" play Shop --window 540x960 --seconds 3.5 --input "$window_work/next$n.jsonl" \
    --screenshot "$out/shop_dragon$n.png" --data-dir "$window_work/data$n" --log-level warning ||
    { echo "brimwald play exited with $? for dragon $n"; exit 1; }
  "$checker" "$out/shop_dragon$n.png" --area "dragon:$dragon:figure" || exit 1
done
"$checker" "$out/shop_dragon1.png" --region "$dragon" --figure-unlike "$out/shop_dragon0.png" \
  --figure-unlike "$out/shop_dragon2.png" || exit 1
"$checker" "$out/shop_dragon2.png" --region "$dragon" --figure-unlike "$out/shop_dragon0.png"
