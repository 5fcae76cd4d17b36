#!/usr/bin/env bash
# `brimwald autoplay tutorial` on a tutorial resumed after its fly step (the dragon starts on the ground) still
# finishes its route: the keeper's conversation, the elder, the wand. Usage: resumed_tutorial.sh BRIMWALD
set -euo pipefail
brimwald=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
export BRIMWALD_DEVICE_ID=resumed-tutorial-test
python3 - "$folder/prefs.sqlite3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL,"
           " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value NOT NULL)")
db.executemany("INSERT INTO preferences VALUES (?, 'int', ?)", [("FirstLoadGameKey", 1), ("TUTORIAL_STEP_SAVE_KEY", 9)])
db.commit()
PY
"$brimwald" autoplay tutorial --data-dir "$folder" >"$folder/out.txt" 2>"$folder/log.txt" || {
  cat "$folder/out.txt"; tail -n 20 "$folder/log.txt"; exit 1; }
grep -q "The wand? Keep it" "$folder/out.txt" || { cat "$folder/out.txt"; exit 1; }
