#include "screens/screen_table.hpp"

#include "engine/world.hpp"
#include "frame/control.hpp"
#include "frame/game.hpp"
#include "objectives/objective.hpp"
#include "objectives/queue.hpp"
#include "run/camera.hpp"
#include "run/daily.hpp"
#include "run/level.hpp"
#include "run/replay.hpp"
#include "screens/about.hpp"
#include "screens/assist.hpp"
#include "screens/credits.hpp"
#include "screens/introduction.hpp"
#include "screens/levelselect.hpp"
#include "screens/menu.hpp"
#include "screens/newtopscore.hpp"
#include "screens/pause.hpp"
#include "screens/settings.hpp"
#include "screens/sharing.hpp"
#include "screens/statistics.hpp"
#include "shop/shop_screen.hpp"
#include "world/entity.hpp"
#include "world/penguin/player.hpp"

namespace glacimo {

namespace {

template <typename Kind>
StartEntity start(double x = 0, double y = 0) {
  return {&Kind::static_kind(), x, y};
}

bool penguin_in_play(const Game& game) { return game.world().first<objPlayer>() != nullptr; }

Entity* next_queued_objective(Game& game, double x, double y) {
  return &next_objective(game, x, y);
}

}  // namespace

void add_game_screens(Game& game) {
  World& world = game.world();
  // The start-up screens pass on to the next one in this order, ending on the menu.
  world.add_screen({kStartScreen, {start<objControl>()}});
  world.add_screen({"blank", {start<objIntroductionBlank>()}});
  world.add_screen({"intro", {start<objIntroduction>()}});
  world.add_screen({"menu", {start<objMenu>()}});
  // The run: its controller, then the camera, so that a frame lays rows before the view moves;
  // the outline pass draws behind everything; a daily run's path and ghost come last.
  world.add_screen(
      {"level", {start<objLevel>(), start<objCamera>(), start<objDrawer>(), start<objDailyRun>()}});
  // The settings and the screens reached from them.
  world.add_screen({"options", {start<objSettings>()}});
  world.add_screen({"about", {start<objAbout>()}});
  world.add_screen({"statistics", {start<objStats>()}});
  world.add_screen({"credits", {start<objCredits>()}});
  world.add_screen({"assist", {start<objAssist>()}});
  // Where a run leads, and the choices before the first.
  world.add_screen({"newtopscore", {start<objNewTop>()}});
  world.add_screen({"levelselect", {start<objLevelSelect>()}});
  world.add_screen({"controlselect", {start<objControlSelect>()}});
  // Where the currency is spent.
  world.add_screen({"shop", {start<objShopCreator>()}});

  game.hooks.open_pause_screen = &open_pause_screen;
  game.hooks.penguin_in_play = &penguin_in_play;
  game.hooks.reset_episode = &ask_to_reset_episode;
  game.hooks.show_controls = &show_chosen_controls;
  game.hooks.save_objectives = &save_objectives_record;
  game.hooks.remove_objectives = &remove_all_objectives;
  game.hooks.next_objective = &next_queued_objective;
  game.hooks.compose_objectives = &default_objectives;
  game.hooks.restore_objectives = &restore_objectives;
  game.hooks.share_score = &share_score;
  game.hooks.share_stats = &share_stats;
  add_replays(game);
}

}  // namespace glacimo
