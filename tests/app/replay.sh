#!/usr/bin/env bash
# A window session recorded with `play --record` (real SDL mouse events from BRIMWALD_CLICKS, plus key lines of an
# input script) replays headless to the same end: the same dragon position and the same state hash, in portrait
# and in landscape.
#   replay.sh BRIMWALD
# Exits 77 (skipped) when xvfb-run is not installed.
set -uo pipefail
game=$1
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIP: xvfb-run is not installed (the xvfb package), so the window cannot be opened here"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export BRIMWALD_DEVICE_ID=replay-test SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cat >"$work/keys.jsonl" <<'LINES'
{"frame": 90, "key": "w", "state": "down"}
{"frame": 110, "key": "w", "state": "up"}
LINES
ends=(--print '#dragon0.position' '#dragon0.rotation' --state-hash)
# Portrait: a press on FLY, then two drags on the joystick. Landscape: the joystick alone, at its place there.
for session in "540x960 20:475,790;40:120,815>150,650;70:120,815>60,700" "960x540 30:120,400>150,250"; do
  size=${session%% *} clicks=${session#* }
  BRIMWALD_CLICKS=$clicks xvfb-run -a -s "-screen 0 1280x1024x24" "$game" play Level1 --window "$size" --frames 150 \
    --no-ads --input "$work/keys.jsonl" --record "$work/$size.jsonl" --data-dir "$work/window-$size" \
    --log-level warning "${ends[@]}" >"$work/window.txt" 2>"$work/window.err" ||
    { echo "play $size exited $?"; cat "$work/window.err"; exit 1; }
  "$game" run Level1 --input "$work/$size.jsonl" --no-ads --data-dir "$work/replay-$size" --log-level warning \
    "${ends[@]}" >"$work/replay.txt" 2>"$work/replay.err" ||
    { echo "the replay of $size exited $?"; cat "$work/replay.err"; exit 1; }
  echo "$size window:"; cat "$work/window.txt"
  grep -q 'state hash = ' "$work/window.txt" || { echo "no state hash printed"; exit 1; }
  # The session moved the dragon, so the same end is no accident of an idle level.
  if grep -q '^#dragon0.position = \[0, 0, 0\]$' "$work/window.txt"; then echo "the dragon never moved"; exit 1; fi
  grep -q '"touch":"move"' "$work/$size.jsonl" || { echo "no touch was recorded"; exit 1; }
  grep -q '"key":"w"' "$work/$size.jsonl" || { echo "the script's key lines were not recorded"; exit 1; }
  diff -u "$work/window.txt" "$work/replay.txt" || { echo "the replay of $size ended elsewhere"; exit 1; }
done
