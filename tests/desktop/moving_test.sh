#!/usr/bin/env bash
# Moves progress between two save folders with the real game in a window under Xvfb: the first
# game (1000 coins) exports twice from the settings, by key and by mouse, into the documents
# folder (two files, the first never written over); the second game (5 coins) imports the
# export from its downloads folder after asking, and finds the first game's records byte for
# byte, its own kept as *.before-import and the 1000 coins in play and after a second start;
# a damaged copy, offered as the newest file, changes nothing and says why.
#   moving_test.sh PATH_TO_GLACIMO PATH_TO_GLACIMO_SAVES
# With GLACIMO_SHOTS=DIR the screenshots are kept in DIR.
set -u
game=$1
saves=$2
work=$(mktemp -d)
# shellcheck source=desktop_lib.sh
. "$(dirname "$0")/desktop_lib.sh"

to_settings() {
  key Left; key Left           # from the play icon to the settings
  key Return 1
  keep settings
  band_at_top || fail "the settings screen did not open"
}
# From BACK, where the highlight starts, up to the row of EXPORT and IMPORT, then to one of them.
to_export() { key Up 0.3; key Left 0.3; }
balance() { "$saves" "$1" show 1 | awk '$1 == "balance" { print $2 }'; }

# --- The first game exports. ---
journey=export
from="$work/data-$journey/glacimo"
mkdir -p "$from"
"$saves" "$from" balance 1 1000 >/dev/null || fail "the statistics could not be written"
export HOME="$work/home-$journey"
mkdir -p "$HOME/Documents"
start_game
to_menu first
to_settings
to_export
key Return 1                   # EXPORT by key
keep exported
cp -r "$from" "$work/exported-records"  # what the export holds, before anything saves again
mapfile -t made < <(ls "$HOME/Documents")
[ "${#made[@]}" = 1 ] || fail "EXPORT made ${#made[@]} files in the documents folder"
case ${made[0]} in glacimo-progress-????-??-??.txt) ;; *) fail "the export is named ${made[0]}" ;; esac
first=$HOME/Documents/${made[0]}
head -n 1 "$first" | grep -qx 'GLACIMO PROGRESS 1' || fail "the export does not start as one"
cp "$first" "$work/first-export"
key Escape                     # closes the message
click 52 250                   # EXPORT by mouse: a second file beside the first
keep exported-again
[ "$(ls "$HOME/Documents" | wc -l)" = 2 ] || fail "the second EXPORT did not make a file of its own"
cmp -s "$first" "$work/first-export" || fail "the second EXPORT wrote over the first"
key Escape
end_game

# --- The second game imports it. ---
journey=import
to="$work/data-$journey/glacimo"
mkdir -p "$to"
"$saves" "$to" balance 1 5 >/dev/null || fail "the statistics could not be written"
export HOME="$work/home-$journey"
mkdir -p "$HOME/Downloads"
cp "$first" "$HOME/Downloads/"
start_game
to_menu first
to_settings
key Up 0.3
key Right                      # IMPORT
key Return 1
keep asked
key Right                      # from NO to YES
key Return 1
keep imported
for record in "$work"/exported-records/*.vkd; do
  cmp -s "$record" "$to/$(basename "$record")" || fail "$(basename "$record") is not the exported one"
done
mkdir -p "$work/kept" && cp "$to/set.vkd.before-import" "$work/kept/set.vkd" 2>/dev/null
[ "$(balance "$work/kept")" = 5 ] || fail "the own statistics (5 coins) were not kept aside"
key Escape

# A damaged copy, the newest file in the downloads: refused, and nothing changes.
damaged="$HOME/Downloads/glacimo-progress-2099-01-01.txt"
sed '3s/^./#/' "$first" >"$damaged"
touch -d '+1 hour' "$damaged"
before=$(cd "$to" && cat -- * | md5sum)
key Return 1                   # IMPORT is still highlighted
key Right
key Return 1
keep refused
band_at_top && fail "no message came after importing the damaged copy"
[ "$(cd "$to" && cat -- * | md5sum)" = "$before" ] || fail "the damaged export changed files"
key Escape
end_game
[ "$(balance "$to")" = 1000 ] || fail "the imported balance is $(balance "$to"), not 1000"

# Started again, the game plays on with the imported progress.
start_game
to_menu again
end_game
[ "$(balance "$to")" = 1000 ] || fail "after a second start the balance is $(balance "$to")"
echo "moving test passed"
