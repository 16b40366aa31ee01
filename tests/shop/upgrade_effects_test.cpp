// Every upgrade the shop sells changes play. For each row of the catalogue, in each episode that
// sells it: each level is bought through the shop, read back from the upgrade record on file, and
// then a run started from that file measures what the level changes (a top speed, a star's
// frames, a spawner's counter, a magnet's strength, a big ruby's depth, a shield at the start,
// the demon after a fatal touch, ...), level by level against the rules and against one level
// lower. A row with no probe here fails, so a new upgrade cannot be sold without one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "frame/widget_fixture.hpp"
#include "persistence/upgrade_record.hpp"
#include "shop/catalogue.hpp"
#include "shop/shop_item.hpp"
#include "world/explosion.hpp"
#include "world/icicles.hpp"
#include "world/lightning.hpp"
#include "world/pickup_arena.hpp"
#include "world/shields.hpp"

namespace glacimo {
namespace {

using test::PickupArena;
using test::RunFixture;
using test::WidgetFixture;

constexpr std::uint64_t kSampleSeed = 11;  // the same draws for every level compared
constexpr int kCoinSamples = 2000;
constexpr int kRowSamples = 1000;
constexpr double kFarDown = 1000;  // metres: past every distance upgrade's threshold

// A run of the episode started from the records on file, with the other upgrades the effect
// needs; the arena and the plain run are made when a probe first asks for them.
struct Play {
  int lvl;
  std::string folder;
  std::function<void(GlobalState&)> needs;
  std::unique_ptr<PickupArena> arena;
  std::unique_ptr<RunFixture> plain;

  PickupArena& a() {
    if (!arena) arena = std::make_unique<PickupArena>(needs, lvl, folder);
    return *arena;
  }
  // A run just started, its first row laid.
  RunFixture& run() {
    if (!plain) {
      plain = std::make_unique<RunFixture>(lvl, needs, 7, folder);
      plain->frames(1);
    }
    return *plain;
  }
  World& w() { return a().world(); }
  objLevel& level() { return a().level(); }
  objPlayer& penguin() { return a().penguin(); }
  static void reseed(RunFixture& r) { r.f.game->random().set_seed(kSampleSeed); }
};

using Measure = std::function<double(Play&)>;

// What the levels must do to the measurement: the rules' value at each level (within
// `tolerance`), or an exact change per level, or only a change in one direction.
struct Expect {
  std::function<double(int)> value;
  double tolerance = 1e-9;
  double step = 0;
  int direction = 0;
};
Expect rule(std::function<double(int)> f, double tolerance = 1e-9) {
  return {std::move(f), tolerance, 0, 0};
}
Expect owned() {
  return rule([](int l) { return l; });
}
Expect per_level(double step) { return {{}, 0, step, 0}; }
Expect more() { return {{}, 0, 0, 1}; }

struct Probe {
  std::string_view kind;
  std::vector<int> episodes;
  std::function<void(GlobalState&)> needs;  // upgrades the effect depends on, besides its own
  Measure measure;
  Expect expect;
};

// --- Shared measurements -------------------------------------------------------------------

// A field of the penguin as the run starts.
Measure penguin_field(double objPlayer::*f) {
  return [f](Play& p) { return p.penguin().*f; };
}
// How many of a kind the world holds as the run starts (the penguin's companions).
template <typename T>
Measure count_at_start() {
  return [](Play& p) { return double(p.w().count<T>()); };
}
// Collects a pickup of the kind where the penguin stands, then reads what it did.
Measure after_collecting(const KindInfo& (*pickup)(), Measure read) {
  return [pickup, read](Play& p) {
    EXPECT_TRUE(p.a().collect(pickup())) << pickup().name;
    return read(p);
  };
}
// 1 when a spawner, with the power-up's counter due, becomes the power-up's pickup; 0 when it
// becomes anything else.
Measure becomes(double RunStats::*counter, const KindInfo& (*pickup)(), double distance = 0) {
  return [=](Play& p) {
    p.level().distance = distance;
    p.level().*counter = -1;
    return p.a().spawn().is_a(pickup()) ? 1.0 : 0.0;
  };
}
// A power-up's pacing: its counter as the run set it at the start (less the rows laid since,
// the same for every level) plus the counter a spawner that makes the power-up resets it to.
// Each level bought brings it back sooner in both.
Measure pacing(double RunStats::*counter, double distance = 0) {
  return [=](Play& p) {
    const double at_start = p.a().found.*counter;
    p.level().distance = distance;
    p.level().*counter = -1;
    Play::reseed(p.a().run);
    const objPickup& made = p.a().spawn();
    EXPECT_TRUE(made.is<objPowerUpPickup>() || made.is<objBigRuby>()) << made.kind().name;
    return at_start + p.level().*counter;
  };
}
// Spawners make currency at the depth: the percentage of the coins that wear the look.
Measure coin_share(CoinLook look, double distance = kFarDown) {
  return [=](Play& p) {
    p.level().distance = distance;
    Play::reseed(p.a().run);
    int hits = 0;
    for (int i = 0; i < kCoinSamples; ++i) {
      objPickup& made = p.a().spawn();
      hits += made.is<objCoin>() && static_cast<objCoin&>(made).look == look;
      made.destroy();
    }
    return 100.0 * hits / kCoinSamples;
  };
}
// The shallowest depth, in steps of 10 m, where a spawner makes what `found` looks for (the
// counter given is made due before each spawner); -1 when none down to 700 m.
Measure first_depth(std::function<bool(const objPickup&)> found, double RunStats::*due = nullptr) {
  return [=](Play& p) {
    Play::reseed(p.a().run);
    for (double d = 0; d <= 700; d += 10) {
      p.level().distance = d;
      for (int i = 0; i < 30; ++i) {
        if (due != nullptr) p.level().*due = -1;
        objPickup& made = p.a().spawn();
        const bool hit = found(made);
        made.destroy();
        if (hit) return d;
      }
    }
    return -1.0;
  };
}
std::function<bool(const objPickup&)> wears(CoinLook look) {
  return [look](const objPickup& c) {
    return c.is<objCoin>() && static_cast<const objCoin&>(c).look == look;
  };
}
// The percentage of rows the generator lays with pickups on them.
Measure rows_with_pickups() {
  return [](Play& p) {
    RunFixture& run = p.run();
    objLevel& l = run.level();
    Play::reseed(run);
    int rows = 0;
    for (int i = 0; i < kRowSamples; ++i) {
      const int before = run.world().count<objPickup>();
      l.distance = 100;
      l.follow_depth();
      l.lay_row();
      rows += run.world().count<objPickup>() > before;
    }
    return 100.0 * rows / kRowSamples;
  };
}

// A crab standing still a step ahead of the standing penguin, which walks into it: a touch
// that ends the run unless something saves the penguin. The penguin after that frame, if any.
objPlayer* fatal_touch(Play& p) {
  PickupArena& a = p.a();
  objPlayer& penguin = a.penguin();
  const double x = a.open_x();
  a.run.stand(penguin, *a.under(x), x);
  auto& crab = a.make<objCrab>(x + 13, 320);
  crab.spd = 0;
  crab.hspeed = 0;
  penguin.hspeed = 1;
  a.run.frames(1);
  return a.run.penguin();
}
// The penguin falls onto a crab and knocks it out.
void stomp(Play& p) {
  p.a().clear_pickups();
  const EntityHandle crab = p.a().crab_below(p.a().open_x()).handle();
  p.a().run.frames(1);
  EXPECT_FALSE(p.a().alive(crab));
}
// A lightning shield on the penguin.
objLightningShield& lightning_shield(Play& p) {
  auto& shield = p.a().make<objLightningShield>(p.penguin().x, p.penguin().y);
  shield.target = p.penguin().handle();
  return shield;
}

template <typename T>
int count_where(World& w, const std::function<bool(const T&)>& pred) {
  int n = 0;
  w.each<T>([&](T& e) { n += pred(e); });
  return n;
}

constexpr double kSecond = kFramesPerSecond;

// --- The probes that set up a scene of their own -------------------------------------------

// The penguin drops onto the widest platform in view at 4.8 px per frame, nearly full speed (its
// own fall onto the first row may have pounded that one already): 1 when the platform broke.
double pound(Play& p) {
  PickupArena& a = p.a();
  // Platforms reach past the side edges; only the part in view counts.
  const View& v = a.run.view();
  auto span = [&](objSolid& e) {
    return std::pair{std::max(e.left_edge(), 0.0), std::min(e.right_edge(), v.width - 1)};
  };
  objSolid* on = nullptr;
  a.world().each<objSolid>([&](objSolid& e) {
    if (e.row() == nullptr || e.is<objBlock>() || e.top_edge() > v.bottom()) return;
    auto [lo, hi] = span(e);
    if (on == nullptr || hi - lo > span(*on).second - span(*on).first) on = &e;
  });
  if (on == nullptr) return -1;
  const EntityHandle h = on->handle();
  objPlayer& penguin = p.penguin();
  penguin.x = (span(*on).first + span(*on).second) / 2;
  penguin.y = on->top_edge() - 6;
  penguin.hspeed = 0;
  penguin.vspeed = 4.8 + penguin.friction - penguin.g;
  penguin.ground = false;
  a.run.frames(1);
  return a.alive(h) ? 0 : 1;
}
// The standing penguin runs into a block a step to its right: 1 when the block broke.
double smash(Play& p) {
  PickupArena& a = p.a();
  const double x = a.open_x();
  objSolid& on = *a.under(x);
  a.run.stand(p.penguin(), on, x);
  const EntityHandle block = a.make<objBlock>(x + 14, on.top_edge() - objBlock::kSize).handle();
  a.run.platform().press(Key::Right);
  a.run.frames(20);
  return a.alive(block) ? 0 : 1;
}
double plain_shields(Play& p) {
  return count_where<objShield>(
      p.w(), [](const objShield& e) { return &e.kind() == &objShield::static_kind(); });
}
double lasting_magnets(Play& p) {
  return count_where<objMagnetEffect>(
      p.w(), [](const objMagnetEffect& m) { return m.strength == -0.5 && m.pull == 58; });
}
// The slowdown of an enemy of speed 1, well above the penguin, when a freeze is collected.
double frozen_enemy(Play& p) {
  auto& crab = p.a().make<objCrab>(p.a().mid_x(), p.a().mid_y() - 80);
  crab.spd = 1;
  EXPECT_TRUE(p.a().collect<objFreeze>());
  return crab.spd_plus;
}
double becomes_demon(Play& p) { return fatal_touch(p) != nullptr && p.level().demon ? 1 : 0; }
double demon_plasma(Play& p) {
  fatal_touch(p);
  return p.w().count<objPlasmaball>();
}
double demon_armour(Play& p) {
  fatal_touch(p);
  return p.w().count<objArmour>();
}
double becomes_skeleton(Play& p) {
  if (fatal_touch(p) == nullptr) return -1;
  p.a().run.frames(2 * kFramesPerSecond);  // the demon's explosion is over
  return fatal_touch(p) != nullptr && p.level().skeleton ? 1 : 0;
}
double souls_dropped(Play& p) {
  stomp(p);
  return p.w().count<objCoin>() + p.level().coins;  // lying there, or already picked up
}
double soul_sucks(Play& p) {
  stomp(p);
  return count_where<objMagnetEffect>(p.w(),
                                      [](const objMagnetEffect& m) { return m.pull == 120; });
}
// Enemies knocked out by one lightning gem, with five further and further above the penguin.
double chain_lightning(Play& p) {
  for (int i = 0; i < 5; ++i)
    p.a().make<objCrab>(p.a().mid_x(), p.a().mid_y() - 40 - 30 * i).spd = 0;
  EXPECT_TRUE(p.a().collect<objLightningGem>());
  return p.level().lightningkills;
}
double charges_needed(Play& p) {
  const auto* creator = p.w().first<objLightningShieldCreator>();
  return creator != nullptr ? creator->max_charge : -1;
}
// Lightning shields left after an icicle falls onto a penguin that has one.
double icicle_on_shield(Play& p) {
  p.w().each<objIcicle>([](objIcicle& i) {
    i.smash = false;
    i.destroy();
  });
  lightning_shield(p);
  p.a().run.frames(1);
  auto& icicle = p.a().make<objIcicle>(p.penguin().x, p.penguin().y - 24);
  icicle.falling = true;
  icicle.vspeed = 3;
  p.a().run.frames(12);
  EXPECT_NE(p.a().run.penguin(), nullptr);
  return p.w().count<objLightningShield>();
}
// Enemies zapped when a lightning shield's countdown runs out with one 30 px away.
double shield_zaps(Play& p) {
  objLightningShield& shield = lightning_shield(p);
  p.penguin().x = p.a().open_x();
  p.a().make<objCrab>(p.penguin().x + 30, p.penguin().y).spd = 0;
  p.a().run.frames(1);
  shield.timeout = 0;
  p.a().run.frames(1);
  return p.level().lightningkills;
}
double zap_countdown(Play& p) { return lightning_shield(p).timeout; }
bool is_big_ruby(const objPickup& c) { return c.is<objBigRuby>(); }

template <typename T>
double first_timer(Play& p) {
  return p.w().first<T>()->timer(0);
}
double invincible(Play& p) { return p.penguin().invincible; }
double spd_up(Play& p) { return p.penguin().spd_up; }
double fallthrough(Play& p) { return p.penguin().fallthrough; }
double fall_up(Play& p) { return p.penguin().fall_up; }
double magnet_strength(Play& p) { return p.w().first<objMagnetEffect>()->strength; }
double stop_time(Play& p) { return p.w().first<objStopTimeEffect>()->timeout; }
double plasma_balls(Play& p) { return p.w().count<objPlasmaball>(); }
double plasma_rotate(Play& p) { return p.w().first<objPlasmaball>()->rotate; }
double explosions(Play& p) { return p.w().count<objExplosion>(); }
double explosion_reach(Play& p) { return p.w().first<objExplosion>()->max_radius; }

template <int SavedState::*V>
void own(GlobalState& s) {
  s.*V = 1;
}
using S = SavedState;

// clang-format off
const std::vector<Probe>& probes() {
  static const std::vector<Probe> table = {
    // Every episode; the stars in the first three.
    {"objShopItemRunSpeed", {1, 2, 3, 4}, {}, penguin_field(&objPlayer::spd), rule([](int l) { return 3 + l / 4.0; })},
    {"objShopItemStars", {1, 2, 3}, {}, becomes(&RunStats::starready, &objStar::static_kind), owned()},
    {"objShopItemStarTime", {1, 2, 3}, {}, after_collecting(&objStar::static_kind, invincible), per_level(kSecond)},
    {"objShopItemStarFreq", {1, 2, 3}, {}, pacing(&RunStats::starready), per_level(-2)},
    {"objShopItemStarSpeed", {1, 2, 3}, {}, after_collecting(&objStar::static_kind, spd_up), rule([](int l) { return 1 + l / 2.0; })},

    // Episode 1.
    {"objShopItemGroundPound", {1}, {}, pound, owned()},
    {"objShopItemPenguinSmash", {1}, {}, smash, owned()},
    {"objShopItemRechargeShield", {1}, {}, plain_shields, owned()},
    {"objShopItemPenguinMagnet", {1}, {}, lasting_magnets, owned()},
    {"objShopItemFreeze", {1}, {}, becomes(&RunStats::freezeready, &objFreeze::static_kind), owned()},
    {"objShopItemFreezeTime", {1}, {}, after_collecting(&objFreeze::static_kind, first_timer<objFreezeEffect>), per_level(kSecond)},
    {"objShopItemFreezeFreq", {1}, own<&S::freezes>, pacing(&RunStats::freezeready), per_level(-2)},
    {"objShopItemFreezeSpeed", {1}, {}, frozen_enemy, rule([](int l) { return std::max(-1.0, -0.1 - 0.05 * l - 0.1 * l); })},
    {"objShopItemBubbles", {1}, {}, becomes(&RunStats::bubbleready, &objBubble::static_kind), owned()},
    {"objShopItemBubbleTime", {1}, {}, after_collecting(&objBubble::static_kind, fallthrough), per_level(kSecond)},
    {"objShopItemBubbleFreq", {1}, own<&S::bubbles>, pacing(&RunStats::bubbleready), per_level(-2)},
    {"objShopItemBubbleSpeed", {1}, {}, after_collecting(&objBubble::static_kind, fall_up), rule([](int l) { return -3.9 + l / 3.0; })},
    {"objShopItemMagnets", {1}, {}, becomes(&RunStats::magnetready, &objMagnet::static_kind), owned()},
    {"objShopItemMagnetTime", {1}, {}, after_collecting(&objMagnet::static_kind, first_timer<objMagnetEffect>), per_level(kSecond)},
    {"objShopItemMagnetFreq", {1}, own<&S::magnets>, pacing(&RunStats::magnetready), per_level(-2)},
    {"objShopItemMagnetPower", {1}, {}, after_collecting(&objMagnet::static_kind, magnet_strength), rule([](int l) { return l; })},
    {"objShopItemCoinChance", {1}, {}, rows_with_pickups(), more()},
    {"objShopItemRedCoins", {1}, {}, coin_share(CoinLook::Red), rule([](int l) { return 25 * l; }, 3)},
    {"objShopItemRedCoinDistance", {1}, own<&S::redcoins>, first_depth(wears(CoinLook::Red)), rule([](int l) { return 260 - 50 * l; })},
    {"objShopItemRedCoinFreq", {1}, own<&S::redcoins>, coin_share(CoinLook::Red), rule([](int l) { return 25 + 10 * l; }, 3)},
    {"objShopItemBlueCoins", {1}, {}, coin_share(CoinLook::Blue), rule([](int l) { return 25 * l; }, 3)},
    {"objShopItemBlueCoinDistance", {1}, own<&S::bluecoins>, first_depth(wears(CoinLook::Blue)), rule([](int l) { return 510 - 50 * l; })},
    {"objShopItemBlueCoinFreq", {1}, own<&S::bluecoins>, coin_share(CoinLook::Blue), rule([](int l) { return 25 + 10 * l; }, 3)},

    // Episode 2, the castle.
    {"objShopItemArmour", {2}, {}, count_at_start<objArmour>(), owned()},
    {"objShopItemGemChance", {2}, {}, rows_with_pickups(), more()},
    {"objShopItemBigGems", {2}, {}, coin_share(CoinLook::Big), rule([](int l) { return 10 * l; }, 3)},
    {"objShopItemBigGemFreq", {2}, own<&S::biggems>, coin_share(CoinLook::Big), rule([](int l) { return 10 + 5 * l; }, 3)},
    {"objShopItemBombs", {2}, {}, becomes(&RunStats::bombready, &objBomb::static_kind), owned()},
    {"objShopItemBombFreq", {2}, own<&S::bombs>, pacing(&RunStats::bombready), per_level(-2)},
    {"objShopItemSlowmo", {2}, {}, becomes(&RunStats::slowmoready, &objSlowmo::static_kind), owned()},
    {"objShopItemSlowmoTime", {2}, {}, after_collecting(&objSlowmo::static_kind, stop_time), rule([](int l) { return (4 + l) * kSecond; })},
    {"objShopItemSlowmoFreq", {2}, own<&S::slowmo>, pacing(&RunStats::slowmoready), per_level(-3)},

    // Episode 3, Halloween.
    {"objShopItemDemon", {3}, {}, becomes_demon, owned()},
    {"objShopItemDemonPlasma", {3}, own<&S::demonpenguin>, demon_plasma, rule([](int l) { return 2 * l; })},
    {"objShopItemDemonArmour", {3}, own<&S::demonpenguin>, demon_armour, owned()},
    {"objShopItemSkeleton", {3}, own<&S::demonpenguin>, becomes_skeleton, owned()},
    {"objShopItemEnemySouls", {3}, {}, souls_dropped, owned()},
    {"objShopItemSoulSuck", {3}, {}, soul_sucks, owned()},
    {"objShopItemSoulChance", {3}, {}, rows_with_pickups(), more()},
    {"objShopItemPlasma", {3}, {}, becomes(&RunStats::plasmaready, &objPlasmaballs::static_kind), owned()},
    {"objShopItemPlasmaFreq", {3}, own<&S::plasma>, pacing(&RunStats::plasmaready), per_level(-3)},
    {"objShopItemPlasmaBalls", {3}, {}, after_collecting(&objPlasmaballs::static_kind, plasma_balls), rule([](int l) { return 2 + l; })},
    {"objShopItemPlasmaSpeed", {3}, {}, after_collecting(&objPlasmaballs::static_kind, plasma_rotate), rule([](int l) { return 3 + l / 2.0; })},
    {"objShopItemDoubleSouls", {3}, {}, becomes(&RunStats::doublesoulsready, &objDoubleSouls::static_kind), owned()},
    {"objShopItemDoubleSoulsTime", {3}, {}, after_collecting(&objDoubleSouls::static_kind, first_timer<objDoubleSoulsEffect>), per_level(kSecond)},
    {"objShopItemDoubleSoulsFreq", {3}, own<&S::doublesouls>, pacing(&RunStats::doublesoulsready), per_level(-3)},

    // Episode 4, Christmas: the stars are the lightning gems.
    {"objShopItemLightning", {4}, {}, becomes(&RunStats::starready, &objLightningGem::static_kind), owned()},
    {"objShopItemLightningFreq", {4}, own<&S::stars>, pacing(&RunStats::starready), per_level(-2)},
    {"objShopItemLightningKills", {4}, {}, chain_lightning, rule([](int l) { return l + 1; })},
    {"objShopItemLightningShield", {4}, {}, count_at_start<objLightningShieldCreator>(), owned()},
    {"objShopItemLightningNeeded", {4}, own<&S::lightningshield>, charges_needed, rule([](int l) { return 5 - l; })},
    {"objShopItemLightningShieldIcicles", {4}, {}, icicle_on_shield, owned()},
    {"objShopItemLightningShieldZap", {4}, {}, shield_zaps, owned()},
    {"objShopItemLightningShieldZapTime", {4}, {}, zap_countdown, rule([](int l) { return 400 - 60 * l; })},
    {"objShopItemRubyChance", {4}, {}, rows_with_pickups(), more()},
    {"objShopItemBigRubies", {4}, {}, becomes(&RunStats::bigrubyready, &objBigRuby::static_kind, kFarDown), owned()},
    {"objShopItemBigRubyDistance", {4}, own<&S::bigrubies>, first_depth(is_big_ruby, &RunStats::bigrubyready), rule([](int l) { return 310 - 50 * l; })},
    {"objShopItemBigRubyChance", {4}, own<&S::bigrubies>, pacing(&RunStats::bigrubyready, kFarDown), per_level(-2)},
    {"objShopItemFireRubies", {4}, {}, after_collecting(&objBigRuby::static_kind, explosions), owned()},
    {"objShopItemFireRubySize", {4}, own<&S::firerubies>, after_collecting(&objBigRuby::static_kind, explosion_reach), rule([](int l) { return 64 + 8 * l; })},
  };
  return table;
}
// clang-format on

const Probe* probe_of(std::string_view kind) {
  for (const Probe& p : probes())
    if (p.kind == kind) return &p;
  return nullptr;
}

// A row of the catalogue in an episode that sells it (0 when the row has no probe).
struct Case {
  const ShopRow* row;
  int lvl;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.row->kind << " in episode " << c.lvl; }

std::vector<Case> cases() {
  std::vector<Case> out;
  for (const ShopRow& row : shop_catalogue()) {
    const Probe* p = probe_of(row.kind);
    if (p == nullptr) {
      out.push_back({&row, 0});
      continue;
    }
    for (int lvl : p->episodes) out.push_back({&row, lvl});
  }
  return out;
}

// The upgrade record of the episode as the file holds it.
GlobalState on_file(const GlobalState& s, Storage& storage) {
  GlobalState stored;
  stored.lvl = s.lvl;
  stored.data_file_name = s.data_file_name;
  stored.balance_field = s.balance_field;
  load_data(stored, storage);
  return stored;
}

class UpgradeEffects : public ::testing::TestWithParam<Case> {};

TEST_P(UpgradeEffects, EachLevelBoughtIsOnFileAndChangesPlay) {
  const ShopRow& row = *GetParam().row;
  const int lvl = GetParam().lvl;
  const Probe* probe = probe_of(row.kind);
  ASSERT_NE(probe, nullptr) << row.kind << " is sold but nothing here shows what it changes";

  WidgetFixture shop("shop");
  GlobalState& s = shop.state();
  s.lvl = lvl;
  default_data(s);
  // From nothing owned (the first three episodes start with the stars).
  s.*row.variable = 0;
  Storage& storage = shop.f.storage();
  ASSERT_TRUE(save_data(s, storage, shop.game().random()));
  const int powerupfrequency = s.powerupfrequency;
  const std::string folder = shop.platform().storage_folder();
  auto measure = [&] {
    Play play{lvl, folder, probe->needs, nullptr, nullptr};
    return probe->measure(play);
  };

  std::vector<double> m = {measure()};
  const Expect& e = probe->expect;
  if (e.value) {
    EXPECT_NEAR(m[0], e.value(0), e.tolerance) << "not bought";
  }
  const KindInfo& kind = shop_kind(row);
  auto& item = *add_shop_item(shop.world(), kind, nullptr);
  for (int level = 1; level <= row.levels; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    s.currency = item.price() + 1;
    item.buy();
    const GlobalState stored = on_file(s, storage);
    ASSERT_EQ(stored.*row.variable, level);
    if (row.powerup) {
      EXPECT_EQ(stored.powerupfrequency, powerupfrequency - level);
    }

    m.push_back(measure());
    const double now = m[size_t(level)], before = m[size_t(level) - 1];
    EXPECT_NE(now, before) << "play ignores the level";
    if (e.value) {
      EXPECT_NEAR(now, e.value(level), e.tolerance);
    } else if (e.step != 0) {
      EXPECT_NEAR(now - before, e.step, 1e-9) << before << " -> " << now;
    } else {
      EXPECT_GT(e.direction * (now - before), 0) << before << " -> " << now;
    }
  }
  EXPECT_FALSE(item.enabled) << "every level is bought";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, UpgradeEffects, ::testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name(info.param.row->kind.substr(11));  // past objShopItem
                           return name + "_episode" + std::to_string(info.param.lvl);
                         });

}  // namespace
}  // namespace glacimo
