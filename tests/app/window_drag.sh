#!/usr/bin/env bash
# Drags a tower off the build sidebar of Defence1 onto a placement cell with real SDL mouse events in the game
# window, confirms it, and checks the level built it.
#   window_drag.sh BRIMWALD
# The window is 540 x 960; the mouse is a finger (the default), so this is the touch path a phone takes.
# Exits 77 (skipped) without a virtual X server.
source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
game=$1
data_dir=$window_work/data log=$window_work/log
# Frame 30: press on the Laser button (the first of the sidebar) and drag it onto the west grid by the road;
# frame 70: the OK of the panel that then floats above the ghost.
BRIMWALD_CLICKS="30:50,905>207,330;70:176,240" "$game" play Defence1 --window 540x960 --frames 110 --data-dir "$data_dir" --log-level info 2>"$log" >/dev/null
rc=$?
if [[ $rc -ne 0 ]]; then
  echo "brimwald play exited with $rc"; grep -E "ERROR|WARNING" "$log" | head; exit 1
fi
# The drop point is the middle of cell (3, 8), but the camera's edge pan during the drag runs on the window's real
# frame times, so under load the tower may land a cell or two away: any cell of the west grid is the drop.
if grep -E -q "\[Tower\] Built Laser at \([0-9]+, [0-9]+\) on grid-west" "$log"; then
  grep -E -o "Built Laser at \([0-9, ]+\) on grid-west" "$log"; exit 0
fi
echo "no Laser was built where it was dropped; the log said:"; grep -E "Tower|ERROR|WARNING" "$log" | head -20
exit 1
