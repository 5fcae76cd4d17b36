#!/usr/bin/env bash
# `brimwald autoplay menus` walks the menus by touch to its end, and the save then holds the music volume it set.
#   autoplay_menus.sh BRIMWALD
set -uo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$("$game" autoplay menus --data-dir "$data" 2>/dev/null)
rc=$?
echo "$out"
[[ $rc -eq 0 ]] || { echo "autoplay menus exited with $rc"; exit 1; }
grep -q '^menus: done$' <<<"$out" || { echo "the bot did not finish"; exit 1; }
for screen in "start page" "main menu" "options" "level list" "loading page" "Level1" "MainMenu" "shop"; do
  grep -q "^menus: reached $screen\$" <<<"$out" || { echo "never reached $screen"; exit 1; }
done
"$game" save show --data-dir "$data" 2>/dev/null | grep -q '"musicVolume":0.4' || { echo "the save lacks the music volume"; exit 1; }
