#!/usr/bin/env bash
# Records a run in the real game in a window under Xvfb and watches it back: a run of episode 1
# played by keys is kept as the episode's replay; from the statistics, WATCH plays it on the run
# screen (held space fast-forwards) and comes back to the statistics; the game reports the same
# depth, score and kills as the file holds for the run it recorded, and watching changed no
# save file.
#   replay_test.sh PATH_TO_GLACIMO PATH_TO_GLACIMO_SAVES
# With GLACIMO_SHOTS=DIR the screenshots are kept in DIR.
set -u
game=$1
saves=$2
work=$(mktemp -d)
# shellcheck source=desktop_lib.sh
. "$(dirname "$0")/desktop_lib.sh"

journey=replay
folder="$work/data-$journey/glacimo"
log="$work/game-$journey.log"
mkdir -p "$folder"
"$saves" "$folder" balance 1 0 || fail "the statistics could not be written"
# The menu: the sky, and the dark ground along the bottom (a run shows sky there).
is_menu() { is_sky && [ "$(pixel 2 315 | tr a-f A-F)" = "45283C" ]; }
hold() { xdotool keydown --window "$window" "$1"; sleep "$2"; xdotool keyup --window "$window" "$1"; }

start_game
# The title's episode selection, episode 1 and GO!: with a game played, the menu.
key Return 1
if welcome_month; then
  sleep 3
  key Return
fi
key Return
key Return 1.5
sleep 1
shot && is_menu || key Return 1  # the month's welcome may open only now, over the menu
keep menu
is_menu || fail "GO! did not lead to the menu"

# A run, steered by keys until the penguin is lost.
key Return 1.5
keep run
for d in Right Left Right Left Right Left; do hold "$d" 0.6; sleep 0.3; done
wait_for 60 test -f "$folder/replay1.txt" || fail "the run left no replay"
recorded=$(awk '$1 == "result" { print $2, $3, $4 }' "$folder/replay1.txt")
[ -n "$recorded" ] || fail "the replay holds no result"
# The closing skull, then the new top score's screen, which Enter leaves for the menu.
sleep 2
for _ in $(seq 12); do
  shot && is_menu && break
  key Return 1.5
done
is_menu || fail "the run did not end on the menu"
keep menu-after-run

# The settings (the icon bar's left end, once the bar has come in), then the statistics.
sleep 3
for _ in 1 2 3 4; do
  click 30 278 1.5
  shot && band_at_top && break
done
keep settings
band_at_top || fail "the settings did not open"
click 90 186 1.5
keep statistics
band_at_top || fail "the statistics did not open"
(cd "$folder" && md5sum -- *) >"$work/before.md5"

# WATCH, fast-forwarded by held space, until the game says where the replay ended.
click 90 250 2
keep replay
band_at_top && fail "WATCH did not start the replay"
xdotool keydown --window "$window" space
sleep 0.5
keep replay-fast
wait_for 90 grep -q "replay of episode 1 ended" "$log"
ended=$?
xdotool keyup --window "$window" space
[ "$ended" = 0 ] || fail "the replay did not end: $(cat "$log")"
sleep 1.5
keep statistics-again
band_at_top || fail "the replay did not lead back to the statistics"

line=$(grep "replay of episode 1 ended" "$log")
got=$(echo "$line" | sed -n 's/.*ended: depth \([0-9]*\) score \([0-9]*\) kills \([0-9]*\);.*/\1 \2 \3/p')
[ "$got" = "$recorded" ] || fail "the replay ended at $got, the run it recorded at $recorded"
echo "$line" | grep -q "the same" || fail "the game found the replay different: $line"
(cd "$folder" && md5sum -c --quiet "$work/before.md5") || fail "watching changed the save files"
end_game
echo "replay test passed: depth, score and kills $recorded both times"
