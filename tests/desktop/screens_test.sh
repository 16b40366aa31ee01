#!/usr/bin/env bash
# Plays the real game in a window under Xvfb twice, from the logo to the menu after a run and
# into the settings and out: once with the keyboard only, once with the mouse only, each on a
# save folder of its own, taking a screenshot of every screen on the way and checking it. After
# the first run the game's own death screenshot must be in the save folder, 768 x 768 (the view
# three times over, cut round the penguin and magnified three times) with the white title in
# its top band.
#   screens_test.sh PATH_TO_GLACIMO
# With GLACIMO_SHOTS=DIR the screenshots are kept in DIR.
set -u
game=$1
work=$(mktemp -d)
# shellcheck source=desktop_lib.sh
. "$(dirname "$0")/desktop_lib.sh"

# The run's death screenshot in the journey's save folder: one file, read back through libpng
# (ImageMagick's PNG reader), of the expected size, with white title pixels in the top band.
check_death_screenshot() {
  local folder="$work/data-$journey/glacimo" files
  files=$(find "$folder" -maxdepth 1 -name 'screenshot*.png')
  [ "$(echo "$files" | grep -c .)" = 1 ] || fail "not one death screenshot in $folder: $files"
  [ "$(identify -format '%wx%h' "$files" 2>/dev/null)" = 768x768 ] ||
    fail "the death screenshot is not 768x768: $(identify "$files" 2>&1)"
  local white
  white=$(convert "$files" -crop 768x192+0+0 +repage -fill black +opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null)
  [ "${white:-0}" -gt 500 ] || fail "no white title in the death screenshot's top band ($white)"
  cp "$files" "$shots/$journey-death.png"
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
check_death_screenshot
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
