# What the window tests share: a fresh Xvfb display, the game started on a save folder of its
# own for each journey, screenshots and their pixels, keys and clicks in view pixels.
# Source it after setting `game` (the program) and `work` (a scratch folder); it sets `shots`
# (GLACIMO_SHOTS or a folder in `work`) and an EXIT trap that ends the game and the display.
shots=${GLACIMO_SHOTS:-$work/shots}
mkdir -p "$shots"
game_pid=""
xvfb_pid=""
trap 'kill $game_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT

# Xvfb picks a free display number itself and tells it through a pipe, so window tests
# started side by side (or beside other X servers) never share a display.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 540x960x24 >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$display_fd" display_number || { echo "Xvfb did not start" >&2; exit 1; }
exec {display_fd}<&-
display=:$display_number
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
# From the title through the episode selection, episode 1 and GO! to the menu (for a player with
# a game played); `first` for the session's first journey, when the month's welcome may open.
to_menu() {
  key Return 1
  if [ "$1" = first ] && welcome_month; then
    sleep 3
    key Return                 # Enter closes the month's welcome
  fi
  key Return                   # the first episode
  key Return 1.5               # GO!
  is_sky || key Return 1       # the month's welcome may open only now, over the menu
  keep "menu-$1"
  is_sky || fail "GO! did not lead to the menu"
}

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

