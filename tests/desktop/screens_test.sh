#!/usr/bin/env bash
# Plays the real game in a window under Xvfb twice, from the logo to the menu after a run and
# into the settings and out: once with the keyboard only, once with the mouse only, each on a
# save folder of its own, taking a screenshot of every screen on the way and checking it.
#   screens_test.sh PATH_TO_GLACIMO
# With GLACIMO_SHOTS=DIR the screenshots are kept in DIR.
set -u
game=$1
work=$(mktemp -d)
shots=${GLACIMO_SHOTS:-$work/shots}
mkdir -p "$shots"
game_pid=""
trap 'kill $game_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT

for n in $(seq 141 190); do
  [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 540x960x24 >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

fail() { echo "FAIL ($journey): $*"; cp "$work/shot.png" /tmp/glacimo-screens-test-failure.png 2>/dev/null; exit 1; }
shot() { import -window root "$work/shot.png" 2>/dev/null; }
# The screenshot's pixel at view pixel (x, y) (the window shows the view three times over).
pixel() { convert "$work/shot.png" -format "%[hex:p{$(($1 * 3 + 1)),$(($2 * 3 + 1))}]" info: 2>/dev/null; }
most_colour() {
  convert "$work/shot.png" -format %c histogram:info: 2>/dev/null | sort -rn | head -n 1 |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr -d '#' | tr a-f A-F
}
keep() {  # name: the screenshot of the screen now showing
  shot || fail "no screenshot for $1"
  cp "$work/shot.png" "$shots/$journey-$1.png"
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended at $1"
}
differs_from() {  # an earlier screenshot's name
  ! cmp -s "$work/shot.png" "$shots/$journey-$1.png"
}
wait_for() {  # seconds, then a command that must come true
  local seconds=$1; shift
  for _ in $(seq $((seconds * 4))); do
    shot && "$@" && return 0
    sleep 0.25
  done
  return 1
}
is_sky() { [ "$(most_colour)" = "68B8E6" ]; }
# The settings screens' dark band along the top.
band_at_top() { [ "$(pixel 2 2 | tr a-f A-F)" = "45283C" ]; }
key() { xdotool key --window "$window" "$1"; sleep "${2:-0.6}"; }
# A click at view pixel (x, y).
click() {
  xdotool mousemove --window "$window" $(($1 * 3 + 1)) $(($2 * 3 + 1)) click 1
  sleep "${3:-0.8}"
}
# In October and December the episode selection grants that month's episode half a second
# after it opens; its burst fades into a welcome box.
welcome_month() { case $(date +%m) in 10|12) return 0 ;; esac; return 1; }

start_game() {
  XDG_DATA_HOME="$work/data-$journey" "$game" >"$work/game-$journey.log" 2>&1 &
  game_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Glacimo$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled Glacimo"
  xdotool windowfocus --sync "$window" || fail "the window cannot take the focus"
  wait_for 30 is_sky || fail "the menu's sky never showed"
  sleep 3  # the title drops in and lands
  keep title
}

end_game() {
  kill -TERM "$game_pid"
  for _ in $(seq 40); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not end when asked to quit"
  wait "$game_pid" || fail "the game exited with $?"
}

# --- The keyboard only --------------------------------------------------------------------------
journey=keys
start_game
key Return 1                 # the title opens the episode selection
keep episodes
differs_from title || fail "a key on the title opened nothing"
if welcome_month; then
  sleep 3; keep welcome
  key Return                 # Enter closes the welcome
fi
key Return                   # the highlighted episode, the first, is chosen
key Return 1                 # GO!: before the first run, the control selection
keep controls
is_sky || fail "the control selection is not on the sky"
key Return 1.5               # GO! there: the run
keep run
differs_from controls || fail "GO! on the control selection started no run"
# Along the first row one way, then the other, so that the penguin likely drops through its gap
# (a crate beside the gap stops it from one side only) and scores; not so long that a penguin
# left standing could be carried off the top before the pause.
xdotool keydown --window "$window" Left; sleep 1.2; xdotool keyup --window "$window" Left
xdotool keydown --window "$window" Right; sleep 1.2; xdotool keyup --window "$window" Right
key Escape                   # the back key pauses the run
keep pause
is_sky && fail "the back key did not pause the run"
key Down                     # from RESUME to QUIT
key Return 4                 # QUIT: the run ends and the closing transition runs
keep results
differs_from pause || fail "QUIT ended nothing"
is_sky || key Return 2       # a new best: its back icon leads on to the menu
keep menu
is_sky || fail "the run did not come back to the menu"
key Left; key Left           # from the play icon to the settings
key Return 1
keep options
band_at_top || fail "the settings screen did not open"
key Escape 1                 # the back key leads back to the menu
keep back
is_sky || fail "the back key did not lead back to the menu"
end_game

# --- The mouse only ---------------------------------------------------------------------------
journey=mouse
start_game
click 90 160 1               # a click on the title opens the episode selection
keep episodes
differs_from title || fail "a click on the title opened nothing"
if welcome_month; then
  sleep 3; keep welcome
  click 90 160               # a click on the box closes it
fi
click 36 256                 # the first episode
click 90 292 1               # GO!
keep controls
click 90 292 1.5             # GO! there
keep run
differs_from controls || fail "GO! on the control selection started no run"
click 156 24                 # the pause button
keep pause
click 90 280 4               # QUIT
keep results
shot
is_sky || click 70 202 2     # a new best: its back icon leads on to the menu
keep menu
is_sky || fail "the run did not come back to the menu"
click 30 278 1               # the settings icon
keep options
band_at_top || fail "the settings screen did not open"
click 90 292 1               # BACK
keep back
is_sky || fail "BACK did not lead back to the menu"
end_game
echo "screens test passed"
