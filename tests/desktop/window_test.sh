#!/usr/bin/env bash
# Starts the real game in a window under Xvfb (SDL's dummy audio), waits for the menu, presses
# keys with xdotool and checks the screenshots: the menu's sky, full screen on and off with
# F11 and Alt+Enter (the picture centred each time), the Halloween episode chosen with the
# arrows and Enter, a run started with Enter through the control selection and paused with the
# back key, and a clean quit.
#   window_test.sh PATH_TO_GLACIMO
set -u
game=$1
work=$(mktemp -d)
trap 'kill $game_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT

for n in $(seq 90 140); do
  [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 800x1000x24 >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$game" >"$work/game.log" 2>&1 &
game_pid=$!

window=""
shot() { import -window "${window:-root}" "$work/shot.png" 2>/dev/null; }
# True when the colour (hex RRGGBB) covers most of the screenshot.
has_colour() {
  convert "$work/shot.png" -format %c histogram:info: 2>/dev/null | sort -rn | head -n 1 | grep -qi "#$1"
}
wait_for_colour() {  # colour, seconds
  for _ in $(seq $(($2 * 4))); do
    shot && has_colour "$1" && return 0
    kill -0 $game_pid 2>/dev/null || { echo "the game ended early"; cat "$work/game.log"; return 1; }
    sleep 0.25
  done
  echo "colour #$1 never appeared"; return 1
}
colours() { convert "$work/shot.png" -format %k info:; }
# The window's size and where the picture sits in it (what is not the dark border), as
# "window WxH picture WxH+X+Y".
placement() {
  local size box
  size=$(identify -format %wx%h "$work/shot.png" 2>/dev/null) || return 1
  box=$(convert "$work/shot.png" -bordercolor '#141018' -border 1 -format %@ info: 2>/dev/null) ||
    return 1
  local x=${box#*+}; local y=${x#*+}; x=${x%+*}
  echo "window $size picture ${box%%+*}+$((x - 1))+$((y - 1))"
}
wait_for_placement() {  # the placement, seconds
  for _ in $(seq $(($2 * 4))); do
    shot && [ "$(placement)" = "$1" ] && return 0
    sleep 0.25
  done
  echo "wanted $1, saw $(placement)"; return 1
}
fail() { echo "FAIL: $*"; cp "$work/shot.png" /tmp/glacimo-window-test-failure.png 2>/dev/null; exit 1; }

for _ in $(seq 100); do
  window=$(xdotool search --name '^Glacimo$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled Glacimo"
wait_for_colour 68B8E6 30 || fail "the menu's sky never showed"   # after the introduction
[ "$(colours)" -gt 1 ] || fail "the menu is one colour"
# No window manager runs here: give the window the keyboard focus ourselves.
xdotool windowfocus --sync "$window" || fail "the window cannot take the focus"

# Full screen and back, with either key: on this 800 x 1000 screen the view fits three times,
# centred; back in the window it fills the window again.
windowed="window 540x960 picture 540x960+0+0"
screen="window 800x1000 picture 540x960+130+20"
wait_for_placement "$windowed" 2 || fail "the picture does not fill the window at the start"
for keys in F11 alt+Return; do
  xdotool key $keys
  wait_for_placement "$screen" 5 || fail "$keys: the picture is not centred in full screen"
  xdotool key $keys
  wait_for_placement "$windowed" 5 || fail "$keys twice: the picture is not back in the window"
done

# The title has landed by now: a key opens the episode selection on the menu, the arrows walk
# the episodes and Enter chooses one; Enter on GO! leads through the control selection to a run.
press() { for k in "$@"; do xdotool key "$k"; sleep 0.15; done; }
sleep 1
press Return
# In October and December the selection grants that month's episode half a second after it
# opens; its burst fades and a welcome box opens, which the back key closes.
case $(date +%m) in
  10|12) sleep 3; press Escape ;;
esac
press Right Right Return
wait_for_colour 76428A 5 || fail "the arrows and Enter did not choose the Halloween episode"
press Left Left Return
wait_for_colour 68B8E6 5 || fail "the arrows and Enter did not choose the first episode"
press Return   # GO!: before the first run, the control selection
press Return   # GO! there: a run starts
sleep 2; shot
[ "$(colours)" -gt 8 ] || fail "the run shows too few colours"
cp "$work/shot.png" "$work/run1.png"; sleep 0.5; shot
cmp -s "$work/shot.png" "$work/run1.png" && fail "the run stands still"
cp "$work/run1.png" /tmp/glacimo-window-test-run.png 2>/dev/null
xdotool key Escape   # the back key pauses the run
sleep 0.3
kill -0 $game_pid 2>/dev/null || fail "the back key ended the game during a run"
kill -TERM $game_pid   # as the desktop asks a program to quit: the game ends cleanly
for _ in $(seq 40); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $game_pid 2>/dev/null && fail "the game did not end when asked to quit"
wait $game_pid; status=$?
[ $status -eq 0 ] || fail "the game exited with $status"
echo "window test passed"
