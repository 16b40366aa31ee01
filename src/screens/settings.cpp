#include "screens/settings.hpp"

#include "frame/buttons.hpp"
#include "frame/game.hpp"
#include "frame/sliders.hpp"
#include "frame/tickboxes.hpp"
#include "frame/widgets.hpp"
#include "objectives/objective.hpp"
#include "objectives/queue.hpp"
#include "persistence/objectives_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "screens/assist.hpp"
#include "screens/moving.hpp"

namespace glacimo {

namespace {
// The rows from the top down, each centred or standing right of the centre.
struct Row {
  const KindInfo& (*kind)();
  bool right_of_centre;
};
constexpr Row kRows[] = {
    {&objMusicSlider::static_kind, false}, {&objSoundSlider::static_kind, false},
    {&objTiltTickBox::static_kind, true},  {&objTouchTickBox::static_kind, true},
    {&objSwipeTickBox::static_kind, true}, {&objStatsButton::static_kind, false},
    {&objAboutButton::static_kind, false}, {&objResetButton::static_kind, false},
};
}  // namespace

void objSettings::on_create() {
  open("GAME SETTINGS", "menu");
  World& w = world();
  const View& v = w.view;
  double y = v.y + v.height / 3 - kFirstRowAbove;
  // ASSIST heads the screen, in the free row over the volumes.
  w.create<objAssistButton>(v.x + v.width / 2, y - kRowGap);
  for (const Row& row : kRows) {
    const double x = v.x + v.width / 2 + (row.right_of_centre ? kTickBoxRight : 0);
    w.create_kind(row.kind(), x, y);
    y += kRowGap;
  }
  make_moving_buttons(game(*this), v.x + v.width / 2, y);
}

void reset_episode(Game& game) {
  GlobalState& s = game.state;
  World& w = game.world();
  // 1 to 3: the shop's purchases and the objectives start afresh, with a new queue from which
  // the menu fills the slots.
  default_data(s);
  default_objectives(game);
  w.each<objObjective>([](objObjective& o) { o.destroy(); });
  // 4 and 5. With no objective left in the slots the objectives record keeps what it held.
  if (game.has_platform()) {
    Storage& storage = game.platform().storage();
    save_data(s, storage, game.random());
    save_objectives(s, storage, game.random(), stored_objective_slots(game));
  }
  // 6. The coins go; so does the running balance of an episode whose balance is stored as the
  // coins, while another episode's balance (gems, souls, rubies) stays.
  s.coins = 0;
  if (&episode_balance(s, s.lvl) == &s.coins) s.currency = 0;
  // 7 and 8.
  if (game.has_platform()) save_stats(s, game.platform().storage(), game.random());
  messagebox(game, kResetDone);
}

void ask_to_reset_episode(Game& game) { questionbox(game, kResetQuestion, -1, &reset_episode); }

}  // namespace glacimo
