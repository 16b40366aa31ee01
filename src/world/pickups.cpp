/*
 * Gives each pickup its picture and collision mask, and carries out what collecting it does to the
 * penguin, the run and the world. A pickup's creation runs the shared setup first and then dresses
 * it by role; a penguin's touch goes through one handler, which calls collect and then destroys
 * the pickup, so the sparkles or puff come from its destroy event. Upgrade levels read from the
 * game state set strengths and durations, while totals go to the run, which may be absent and is
 * checked before use. Power-ups that raise the combo here first test whether their effect is
 * already running and only then start it, because the reverse order would always find it running.
 */
#include "world/pickups.hpp"

#include <cmath>

#include "engine/world.hpp"
#include "frame/episodes.hpp"
#include "frame/game.hpp"
#include "world/angles.hpp"
#include "world/art.hpp"
#include "world/effects.hpp"
#include "world/enemy.hpp"
#include "world/explosion.hpp"
#include "world/flash.hpp"
#include "world/lightning.hpp"
#include "world/particles.hpp"
#include "world/penguin/player.hpp"
#include "world/pickup_art.hpp"
#include "world/run.hpp"

namespace glacimo {

namespace {

// --- Pictures ---------------------------------------------------------------------------------

constexpr PixelBox kSmallBox{2, 2, 9, 9}, kBigBox{2, 2, 13, 13};

// clang-format off
constexpr PictureGeometry<PickupPic> kPictures[] = {
    {PickupPic::Coin, "spr_coin", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::CoinRed, "spr_coin_red", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::CoinBlue, "spr_coin_blue", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::CoinBig, "spr_coin_big", 6, 16, 16, 8, 8, kBigBox},
    {PickupPic::Gem, "spr_gem", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::GemRed, "spr_gem_red", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::GemBlue, "spr_gem_blue", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::GemBig, "spr_gem_big", 6, 16, 16, 8, 8, kBigBox},
    {PickupPic::Soul, "spr_soul", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::SoulRed, "spr_soul_red", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::SoulBlue, "spr_soul_blue", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::SoulBig, "spr_soul_big", 6, 16, 16, 8, 8, kBigBox},
    {PickupPic::Ruby, "spr_ruby", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::RubyRed, "spr_ruby_red", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::RubyBlue, "spr_ruby_blue", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::RubyBig, "spr_ruby_big", 6, 16, 16, 8, 8, kBigBox},
    {PickupPic::SoulDouble, "spr_soul_double", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::BigRuby, "spr_bigruby", 6, 16, 16, 8, 8, kBigBox},
    {PickupPic::GoldKey, "spr_goldkey", 8, 16, 16, 8, 8, kBigBox},
    {PickupPic::Star, "spr_star", 8, 16, 16, 8, 8, kBigBox},
    {PickupPic::LightningGem, "spr_lightninggem", 8, 16, 16, 8, 8, kBigBox},
    {PickupPic::Freeze, "spr_freeze", 8, 16, 16, 8, 8, kBigBox},
    {PickupPic::Bubble, "spr_bubble_pickup", 8, 16, 16, 8, 8, kBigBox},
    {PickupPic::Magnet, "spr_magnet", 8, 16, 16, 8, 8, kBigBox},
    {PickupPic::Slowmo, "spr_slowmo", 8, 16, 16, 8, 8, kBigBox},
    {PickupPic::Plasmaballs, "spr_plasmaballs", 8, 16, 16, 8, 8, kBigBox},
    {PickupPic::DoubleSouls, "spr_doublesouls", 8, 16, 16, 8, 8, kBigBox},
    {PickupPic::Bomb, "spr_bomb", 8, 16, 16, 8, 8, kBigBox},
    {PickupPic::MagnetEffect, "spr_magnet_effect", 8, 40, 40, 20, 28, {4, 4, 35, 35}},
    {PickupPic::PlasmaballForming, "spr_plasmaball_forming", 6, 12, 12, 6, 6, kSmallBox},
    {PickupPic::Plasmaball, "spr_plasmaball", 4, 12, 12, 6, 6, kSmallBox},
    {PickupPic::PlasmaPieces, "spr_plasma_pieces", 6, 6, 6, 3, 3, {1, 1, 4, 4}},
};
// clang-format on

const auto& table() {
  // Built on the first call and then shared by the picture and mask lookups.
  static const PictureTable all(kPictures);
  return all;
}

// Each episode's currency in its four looks, and how fast its plain look turns.
struct Currency {
  // Indexed by the numeric value of CoinLook, so the order must stay plain, red, blue, big.
  PickupPic looks[4];
  // Applied by objCoin::wear for the plain look only.
  double animation;
};
constexpr Currency kCurrencies[] = {
    {{PickupPic::Coin, PickupPic::CoinRed, PickupPic::CoinBlue, PickupPic::CoinBig}, 0.5},
    {{PickupPic::Gem, PickupPic::GemRed, PickupPic::GemBlue, PickupPic::GemBig}, 0.75},
    {{PickupPic::Soul, PickupPic::SoulRed, PickupPic::SoulBlue, PickupPic::SoulBig}, 1.0 / 3},
    {{PickupPic::Ruby, PickupPic::RubyRed, PickupPic::RubyBlue, PickupPic::RubyBig}, 0.5},
};
// The rows follow the episode numbers: 3 reads index 2, the souls, while 0 or 5 falls back to the
// coins instead of reading outside the table.
const Currency& currency_of(int lvl) { return kCurrencies[lvl >= 1 && lvl <= 4 ? lvl - 1 : 0]; }

// DoubleSoul has the value 4, one past the end of the four looks, so it must be answered before
// the table is indexed. It gives the same picture in every episode.
PickupPic look_role(int lvl, CoinLook look) {
  if (look == CoinLook::DoubleSoul) return PickupPic::SoulDouble;
  return currency_of(lvl).looks[size_t(look)];
}

// --- Values -------------------------------------------------------------------------------

constexpr double kCoinFriction = 0.1;
constexpr double kDoubleSoulAnimation = 0.25;
constexpr double kCoinPitch = 1.1, kCoinVolume = 0.8;
constexpr double kSparkleSpeed = 0.25, kKeySparkleSpeed = 0.5;
constexpr double kPowerUpPuffDepth = -10;
constexpr double kKeyBand = 16;          // the key's puffs show down to this far below the view
constexpr double kKeyPuffsInFront = 10;  // depth units
constexpr double kFireRubyRadius = 16, kFireRubyReach = 64, kFireRubyReachPerLevel = 8;
constexpr double kBubbleDepth = objPlayer::kBubbleDepth;
constexpr double kKeyTextFadeDivisor = 3, kKeyTextDepth = -1000;

// The four sparkles of a collected or vanished coin, moving off diagonally.
void coin_sparkles(const objEntity& at, double speed, double depth) {
  World& w = at.world();
  const Sprite* sparkle = picture(at, Pic::Sparkle);
  for (double dir : {45.0, 135.0, 225.0, 315.0}) {
    auto& s = w.create<objDust>(at.x, at.y);
    s.sprite = sparkle;
    s.depth = depth;
    s.set_motion(dir, speed);
  }
}

objDust& hit_puff(const objEntity& at, double depth) {
  auto& puff = at.world().create<objDust>(at.x, at.y);
  puff.sprite = picture(at, Pic::HitEffect);
  puff.depth = depth;
  return puff;
}

// The sound plays even without a run; the totals need one. A pickup adds one point whatever it is
// worth, and its value goes to coins: a blue coin worth 3 gives 1 point and 3 coins.
void currency_collected(objPickup& p, double value, objRun* lv) {
  Game& g = p.game();
  VoiceHandle h = play_effect(g, find_sound(p, episode(g.state.lvl).currency_sound), kCoinVolume);
  if (h) g.mixer().set_pitch(h, kCoinPitch);
  if (lv == nullptr) return;
  lv->points += 1;
  lv->coins += value;
  // Zero stands for not yet recorded, so the first coin stores the distance and later ones leave
  // it alone. A coin taken at distance 0 leaves it open for the next.
  if (lv->distancewithoutcoin == 0) lv->distancewithoutcoin = lv->distance;
  if (p.world().exists<objMagnetEffect>()) lv->magnetcoins += 1;
}

}  // namespace

const Sprite* pickup_picture(const Entity& e, PickupPic p) { return table().picture(e, p); }
const Sprite& pickup_shape(PickupPic p) { return table().stand_in(p); }

const Sprite* coin_picture(const Entity& e, int lvl, CoinLook look) {
  return pickup_picture(e, look_role(lvl, look));
}

// --- The power-up combo -------------------------------------------------------------------------

void raise_powerup_combo(objPlayer& penguin) {
  penguin.powerupcombo += 1;
  if (objRun* lv = penguin.run())
    lv->bestpowerupcombo = std::max<double>(lv->bestpowerupcombo, penguin.powerupcombo);
}

// The entity passed in serves only to reach the world. Nothing stops the count at zero, so each
// call has to answer one earlier raise; without a penguin there is no combo to lower.
void lower_powerup_combo(const Entity& any) {
  objPlayer* penguin = any.world().first<objPlayer>();
  if (penguin == nullptr) return;
  if (objRun* lv = penguin->run())
    lv->bestpowerupcombo = std::max<double>(lv->bestpowerupcombo, penguin->powerupcombo);
  penguin->powerupcombo -= 1;
}

// --- objPickup
// ------------------------------------------------------------------------------------

void objPickup::declare_kind(KindBuilder<objPickup>& k) {
  k.touch<objPlayer, &objPickup::touch_player>();
}

void objPickup::on_create() {
  outline = false;
  depth = kDepth;
}

void objPickup::touch_player(objPlayer& penguin) {
  // A pickup that is already gone must not pay out a second time, and a dead penguin collects
  // nothing.
  if (!alive() || !penguin.alive()) return;
  collect(penguin);
  destroy();
}

// --- Currency
// -------------------------------------------------------------------------------------

void objCoin::on_create() {
  objPickup::on_create();
  value = 1;
  friction = kCoinFriction;
  if (world().exists<objDoubleSoulsEffect>()) {
    // The doubled value is the base the spawner's variants multiply: red makes it 4, blue 6, and
    // both together 2 * 2 * 3 = 12. A big coin overwrites the result with 5.
    value = 2;
    wear(CoinLook::DoubleSoul);
  } else {
    wear(CoinLook::Plain);
  }
}

void objCoin::wear(CoinLook l) {
  const int lvl = game().state.lvl;
  const PickupPic role = look_role(lvl, l);
  sprite = pickup_picture(*this, role);
  mask = &pickup_shape(role);
  // Red, blue and big set no speed and keep the one from creation: a blue gem goes on turning at
  // 0.75, or at 0.25 if it was created as a double soul.
  if (l == CoinLook::DoubleSoul)
    image_speed = kDoubleSoulAnimation;
  else if (l == CoinLook::Plain)
    image_speed = currency_of(lvl).animation;
  look = l;
}

void objCoin::collect(objPlayer& penguin) {
  objRun* lv = penguin.run();
  currency_collected(*this, value, lv);
  // The last look worn decides this count, which works because the spawner applies the big variant
  // after red and blue.
  if (lv != nullptr && look == CoinLook::Big) lv->biggems += 1;
}

void objCoin::on_destroy() {
  const View& v = world().view;
  // Only the height is tested, and a coin exactly on the top or bottom edge gives no sparkles.
  if (y > v.top() && y < v.bottom()) coin_sparkles(*this, kSparkleSpeed, depth);
}

void objBigRuby::on_create() {
  objPickup::on_create();
  value = 5;
  sprite = pickup_picture(*this, PickupPic::BigRuby);
  mask = &pickup_shape(PickupPic::BigRuby);
  image_speed = 0.5;
}

void objBigRuby::collect(objPlayer& penguin) {
  objRun* lv = penguin.run();
  currency_collected(*this, value, lv);
  if (lv != nullptr) lv->bigrubies += 1;
  const GlobalState& s = game().state;
  if (s.firerubies) {
    auto& blast = world().create<objExplosion>(x, y);
    blast.radius = kFireRubyRadius;
    // The blast starts at radius 16 and its limit grows with the upgrade: level 3 gives 64 + 8 * 3
    // = 88.
    blast.max_radius = kFireRubyReach + kFireRubyReachPerLevel * s.firerubysize;
  }
}

void objBigRuby::on_destroy() {
  const View& v = world().view;
  if (y > v.top() && y < v.bottom()) coin_sparkles(*this, kSparkleSpeed, depth);
}

// --- The gold key
// ---------------------------------------------------------------------------------

void objGoldKey::on_create() {
  objPickup::on_create();
  sprite = pickup_picture(*this, PickupPic::GoldKey);
  mask = &pickup_shape(PickupPic::GoldKey);
  image_speed = 0.25;
}

// Works on the game state alone: the key adds no points, coins or power-up count to the run.
void objGoldKey::collect(objPlayer& /*penguin*/) {
  GlobalState& s = game().state;
  s.unlock[2] = true;
  play_effect(game(), find_sound(*this, "snd_powerup"));
  s.newlevel = true;
  auto& text = world().create<objText>();
  text.text = "CASTLE UNLOCKED!";
  text.fade /= kKeyTextFadeDivisor;
  text.depth = kKeyTextDepth;
}

void objGoldKey::on_destroy() {
  if (!in_visible_band(kKeyBand)) return;
  // A smaller depth is drawn in front, so a key at its usual -1 puts its puff and sparkles at -11.
  const double d = depth - kKeyPuffsInFront;
  hit_puff(*this, d);
  coin_sparkles(*this, kKeySparkleSpeed, d);
}

// --- Power-ups
// ------------------------------------------------------------------------------------

void objPowerUpPickup::on_destroy() { hit_puff(*this, kPowerUpPuffDepth); }

// Separate from the combo: every power-up collected counts here, including one that merely renews
// a running effect.
void objPowerUpPickup::count_powerup() {
  play_effect(game(), find_sound(*this, "snd_powerup"));
  if (objRun* lv = find_run(*this)) lv->powerups += 1;
}

namespace {
void look_like(objPickup& p, PickupPic role, double animation) {
  p.sprite = pickup_picture(p, role);
  p.mask = &pickup_shape(role);
  p.image_speed = animation;
}
}  // namespace

void objStar::on_create() {
  objPickup::on_create();
  look_like(*this, PickupPic::Star, 0.5);
}

void objStar::collect(objPlayer& penguin) {
  const GlobalState& s = game().state;
  // Must be read before the star time is set below. A star taken during the last second of
  // protection, past 0, counts as a new one.
  if (penguin.invincible <= 0) raise_powerup_combo(penguin);
  count_powerup();
  // Replaces the remaining time rather than adding to it: at upgrade level 2 any star leaves 8
  // seconds.
  penguin.invincible = seconds_in_frames(6 + s.starduration);
  // Dividing by 2.0 keeps the half steps: level 1 gives 1.5, where an integer division would give
  // 1.
  penguin.spd_up = 1 + s.starspeed / 2.0;
}

void objLightningGem::on_create() {
  objPickup::on_create();
  look_like(*this, PickupPic::LightningGem, 0.5);
}

void objLightningGem::collect(objPlayer& /*penguin*/) {
  World& w = world();
  count_powerup();
  if (w.exists<objEnemy>()) play_effect(game(), find_sound(*this, "snd_lightning"));
  // Bolt after bolt from the gem, each at the nearest enemy still standing.
  for (int i = 0; i < game().state.lightningkills + 1; ++i) {
    // Checked before each bolt, since an earlier one may have taken the last enemy. With
    // lightningkills at 2, up to three bolts are created.
    if (!w.exists<objEnemy>()) break;
    w.create<objLightning>(x, y);
  }
}

void objFreeze::on_create() {
  objPickup::on_create();
  look_like(*this, PickupPic::Freeze, 0.5);
}

void objFreeze::collect(objPlayer& penguin) {
  // Asked before the new effect is created below, which would otherwise be found here and keep the
  // combo from ever rising.
  if (!world().exists<objFreezeEffect>()) raise_powerup_combo(penguin);
  count_powerup();
  world().create<objFreezeEffect>();
}

void objBubble::on_create() {
  objPickup::on_create();
  look_like(*this, PickupPic::Bubble, 0.5);
}

void objBubble::collect(objPlayer& penguin) {
  const GlobalState& s = game().state;
  objRun* lv = penguin.run();
  // Only a fresh bubble raises the combo and notes its starting distance; one taken inside a
  // bubble keeps the first start, so the stretch is measured as a whole.
  if (penguin.fallthrough <= 0) {
    raise_powerup_combo(penguin);
    if (lv != nullptr) {
      lv->follow_penguin();
      lv->bubblestartdistance = lv->distance;
    }
  }
  count_powerup();
  // Each upgrade level takes a third off the negative amount: level 0 gives -3.9, level 3 gives
  // -2.9.
  penguin.fall_up = -3.9 + s.bubblespeed / 3.0;
  penguin.fallthrough = seconds_in_frames(5 + s.bubbleduration);
  // The bubble may be picked up while standing on a solid, so the standing state is cleared here.
  penguin.ground = false;
  penguin.depth = kBubbleDepth;
  if (lv != nullptr) lv->set_follow_distance(std::round(world().view.height / 2));
}

void objMagnet::on_create() {
  objPickup::on_create();
  look_like(*this, PickupPic::Magnet, 0.5);
}

void objMagnet::collect(objPlayer& penguin) {
  const GlobalState& s = game().state;
  // The combo counts magnet power-ups at once: the upgrade's lasting magnet and the soul suck
  // never count.
  bool running = false;
  world().each<objMagnetEffect>([&](objMagnetEffect& m) {
    if (m.use == objMagnetEffect::Use::PowerUp) running = true;
  });
  // Has to come before the new magnet is created, or the search above would have found that one.
  if (!running) raise_powerup_combo(penguin);
  count_powerup();
  auto& m = world().create<objMagnetEffect>(penguin.x, penguin.y);
  m.target = penguin.handle();
  m.use = objMagnetEffect::Use::PowerUp;
  // Records whether this magnet raised the combo, so that its end can be matched with a single
  // lowering. Overlapping magnets each get an effect and a timer of their own, and a later one is
  // marked false.
  m.raised = !running;
  m.strength = s.magnetpower;
  m.set_timer(0, seconds_in_frames(12 + s.magnetduration));
}

void objSlowmo::on_create() {
  objPickup::on_create();
  look_like(*this, PickupPic::Slowmo, 1.0 / 3);
}

void objSlowmo::collect(objPlayer& penguin) {
  // Stop-time raises the combo as the freeze does: once while any runs.
  const bool running = world().exists<objStopTimeEffect>();
  if (!running) raise_powerup_combo(penguin);
  count_powerup();
  auto& effect = world().create<objStopTimeEffect>();
  // Marks the one effect that owes the combo a lowering, as with the magnet.
  effect.raised = !running;
}

void objPlasmaballs::on_create() {
  objPickup::on_create();
  look_like(*this, PickupPic::Plasmaballs, 0.25);
}

void objPlasmaballs::collect(objPlayer& penguin) {
  count_powerup();
  surround_with_plasma(*this, penguin);
}

void objDoubleSouls::on_create() {
  objPickup::on_create();
  look_like(*this, PickupPic::DoubleSouls, 1.0 / 3);
}

void objDoubleSouls::collect(objPlayer& /*penguin*/) {
  count_powerup();
  // objCoin::on_create looks for this effect, so coins created while it exists start out worth
  // two.
  world().create<objDoubleSoulsEffect>();
}

void objBomb::on_create() {
  objPickup::on_create();
  look_like(*this, PickupPic::Bomb, 0.5);
}

void objBomb::collect(objPlayer& /*penguin*/) {
  count_powerup();
  // Keeps the explosion's own default radii, unlike the fire ruby's blast, which sets both.
  world().create<objExplosion>(x, y);
}

}  // namespace glacimo
