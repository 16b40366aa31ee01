#!/usr/bin/env bash
# Spends a balance in the real game's shop in a window under Xvfb: the statistics hold 1000
# coins and one game played; the keyboard buys the first row, the mouse changes tab and buys
# another; after quitting, the files hold both purchases and the lowered balance, and a second
# start keeps them.
#   shop_test.sh PATH_TO_GLACIMO PATH_TO_GLACIMO_SAVES
# With GLACIMO_SHOTS=DIR the screenshots are kept in DIR.
set -u
game=$1
saves=$2
work=$(mktemp -d)
# shellcheck source=desktop_lib.sh
. "$(dirname "$0")/desktop_lib.sh"

journey=shop
folder="$work/data-$journey/glacimo"
mkdir -p "$folder"
"$saves" "$folder" balance 1 1000 || fail "the statistics could not be written"

# From wherever the highlight is on the icon bar to its left end, then right to the shop.
to_shop() {
  key Left; key Left; key Left
  key Right; key Right; key Right
  key Return 1
}
# The files' value of one line of `glacimo_saves show`.
stored() { "$saves" "$folder" show 1 | awk -v k="$1" '$1 == k { print $2 }'; }
expect_stored() {
  local got
  got=$(stored "$1")
  [ "$got" = "$2" ] || fail "$1 is $got in the files, not $2"
}

start_game
to_menu first
to_shop
keep store
band_at_top || fail "the shop did not open"
key Return 1                   # the highlight starts on RUN SPEED's button: bought for 150
keep bought-by-key
differs_from store || fail "Enter bought nothing"
click 119 57                   # the coins tab
click 144 102                  # COIN FREQUENCY's button, the first row: bought for 300
keep bought-by-mouse
key Escape 1                   # the back key leads back to the menu
is_sky || fail "the back key did not leave the shop"
end_game

expect_stored balance 550
expect_stored coinsspent 450
expect_stored playerspeed 1
expect_stored coinchance 1

# Started again, the game keeps what was bought.
start_game
to_menu again
to_shop
keep store-again
band_at_top || fail "the shop did not open the second time"
end_game
expect_stored balance 550
expect_stored playerspeed 1
expect_stored coinchance 1
echo "shop test passed"
