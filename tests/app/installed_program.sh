#!/usr/bin/env bash
# The program installed with `cmake --install` into a temporary prefix runs from another folder on the data it
# was installed with (not on the build tree's): a headless story level, then the save it wrote.
# Usage: installed_program.sh BUILD_DIR [HAS_WINDOW]  (HAS_WINDOW 0: a build without the desktop front-end)
set -euo pipefail
build=$1
has_window=${2:-1}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >"$prefix/install.log" || { cat "$prefix/install.log"; exit 1; }
for f in usr/bin/brimwald usr/share/brimwald/game.json usr/share/brimwald/settings/save.json \
         usr/share/applications/brimwald.desktop usr/share/icons/hicolor/128x128/apps/brimwald.png; do
  [[ -e $prefix/$f ]] || { echo "not installed: $f"; exit 1; }
done
[[ ! -L $prefix/usr/share/brimwald ]] || { echo "the installed data is a link, not a copy"; exit 1; }
grep -q '^Exec=brimwald play$' "$prefix/usr/share/applications/brimwald.desktop"

unset BRIMWALD_CONTENT
export BRIMWALD_DEVICE_ID=installed-program-test
cd /
"$prefix/usr/bin/brimwald" run Level1 --seconds 2 --data-dir "$prefix/home" >"$prefix/run.txt" 2>&1 ||
  { cat "$prefix/run.txt"; exit 1; }
"$prefix/usr/bin/brimwald" save show --data-dir "$prefix/home" >"$prefix/save.txt" 2>&1 ||
  { cat "$prefix/run.txt" "$prefix/save.txt"; exit 1; }
grep -q '{' "$prefix/save.txt" || { cat "$prefix/save.txt"; exit 1; }

# With its data gone the program says where it looked, and exits 2.
mv "$prefix/usr/share/brimwald" "$prefix/usr/share/moved"
status=0
"$prefix/usr/bin/brimwald" run Level1 --frames 1 --data-dir "$prefix/home" >"$prefix/missing.txt" 2>&1 || status=$?
[[ $status -eq 2 ]] || { echo "exit $status without data"; cat "$prefix/missing.txt"; exit 1; }
grep -q "share/brimwald" "$prefix/missing.txt" || { cat "$prefix/missing.txt"; exit 1; }
# ... and runs on the data $BRIMWALD_CONTENT names.
BRIMWALD_CONTENT="$prefix/usr/share/moved" "$prefix/usr/bin/brimwald" run Level1 --frames 1 --data-dir "$prefix/home" \
  >"$prefix/env.txt" 2>&1 || { cat "$prefix/env.txt"; exit 1; }

# The window without a display says so and exits 2 instead of running unseen (a build without a window says that).
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$prefix/usr/bin/brimwald" play --frames 1 --data-dir "$prefix/home" \
  >"$prefix/play.txt" 2>&1 || status=$?
[[ $status -eq 2 ]] || { echo "play without a display exited $status"; cat "$prefix/play.txt"; exit 1; }
expected="no display"
[[ $has_window == 1 ]] || expected="no desktop window"
grep -q "$expected" "$prefix/play.txt" || { cat "$prefix/play.txt"; exit 1; }

# Bad command lines are refused by the installed program itself with exit 2 and a message naming the fault.
while IFS='|' read -r args said; do
  status=0
  # shellcheck disable=SC2086
  "$prefix/usr/bin/brimwald" $args >"$prefix/bad.txt" 2>&1 || status=$?
  [[ $status -eq 2 ]] || { echo "brimwald $args exited $status"; cat "$prefix/bad.txt"; exit 1; }
  grep -qF -- "$said" "$prefix/bad.txt" || { echo "brimwald $args said:"; cat "$prefix/bad.txt"; exit 1; }
done <<'CASES'
run Level1 --window 540x960|`run` takes no option --window
play --dt 0.1|`play` takes no option --dt
--version extra|'extra'
run Level1 --frames 0x10|--frames expects a whole number
run Level1 --seed 18446744073709551616|--seed expects a whole number
CASES
"$prefix/usr/bin/brimwald" run --help | grep -q -- "--dt" || { echo "run --help does not list --dt"; exit 1; }
BRIMWALD_CONTENT="$prefix/usr/share/moved" "$prefix/usr/bin/brimwald" run Level1 --frames 1 --seed 18446744073709551615 \
  --data-dir "$prefix/home" >/dev/null 2>&1 ||
  { echo "the largest 64-bit seed was refused"; exit 1; }
