#!/usr/bin/env bash
# A window session recorded with `play --record` (real SDL mouse events from BRIMWALD_CLICKS, plus lines of an
# input script) replays headless to the same end: the same watched values and the same state hash. Level1 in
# portrait and landscape (the dragon steered by the joystick and by keys), and a graphics-quality choice made in
# the main menu's drop-down list, which the window itself applies.
#   replay.sh BRIMWALD
# Exits 77 (skipped) without a virtual X server.
source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
game=$1
work=$window_work
export BRIMWALD_DEVICE_ID=replay-test
printf '%s\n' '{"frame": 90, "key": "w", "state": "down"}' '{"frame": 110, "key": "w", "state": "up"}' >"$work/keys.jsonl"
printf '%s\n' '{"frame": 3, "click": "#btn-start"}' '{"frame": 7, "click": "#btn-options"}' >"$work/options.jsonl"

# scene | window | clicks | input script | a script line as recorded | what the session changed: a line of the
# window's output, or one it must not have ("!")
sessions=(
  "Level1|540x960|20:475,790;40:120,815>150,650;70:120,815>60,700|keys|\"key\":\"w\"|!#dragon0.position = [0, 0, 0]"
  "Level1|960x540|30:120,400>150,250|keys|\"key\":\"w\"|!#dragon0.position = [0, 0, 0]"
  # Open the quality list (High) and choose its first row, Low.
  "MainMenu|540x960|20:395,540;35:395,578|options|\"click\":\"#btn-options\"|#opt-quality/Dropdown.value = 0"
)
for session in "${sessions[@]}"; do
  IFS='|' read -r scene size clicks script recorded changed <<<"$session"
  name=$scene-$size
  ends=(--print '#dragon0.position' '#opt-quality/Dropdown.value' --state-hash)
  BRIMWALD_CLICKS=$clicks "$game" play "$scene" --window "$size" --frames 150 \
    --no-ads --input "$work/$script.jsonl" --record "$work/$name.jsonl" --data-dir "$work/window-$name" \
    --log-level warning "${ends[@]}" >"$work/window.txt" 2>"$work/window.err" ||
    { echo "play $name exited $?"; cat "$work/window.err"; exit 1; }
  "$game" run "$scene" --input "$work/$name.jsonl" --no-ads --data-dir "$work/replay-$name" --log-level warning \
    "${ends[@]}" >"$work/replay.txt" 2>"$work/replay.err" ||
    { echo "the replay of $name exited $?"; cat "$work/replay.err"; exit 1; }
  echo "$name window:"; cat "$work/window.txt"
  grep -q 'state hash = ' "$work/window.txt" || { echo "no state hash printed"; exit 1; }
  # The session changed what it was meant to, so the same end is no accident of an idle scene.
  if [[ $changed == !* ]]; then
    ! grep -qxF -- "${changed#!}" "$work/window.txt" || { echo "$name ended with: ${changed#!}"; exit 1; }
  else
    grep -qxF -- "$changed" "$work/window.txt" || { echo "$name did not end with: $changed"; exit 1; }
  fi
  grep -q '"touch":"down"' "$work/$name.jsonl" || { echo "no touch was recorded"; exit 1; }
  grep -qF -- "$recorded" "$work/$name.jsonl" || { echo "the input script's $recorded was not recorded"; exit 1; }
  diff -u "$work/window.txt" "$work/replay.txt" || { echo "the replay of $name ended elsewhere"; exit 1; }
done
