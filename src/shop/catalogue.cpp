/*
 * Holds the table of shop rows and finds rows and registered kinds by name. Small constexpr
 * builders fill one ShopRow each, so a wrong field there affects a whole group of items. A name
 * goes through shop_row to a pointer into the table, and that row's position then picks its kind
 * from row_kinds, so table and kinds must keep the same order. Items take their icon frame from
 * the same position. Prices, level counts and follow-up names are plain data here; objShopItem
 * turns them into what the player sees and pays.
 */
#include "shop/catalogue.hpp"

#include <memory>
#include <string>
#include <utility>

#include "engine/kind.hpp"
#include "shop/shop_item.hpp"

namespace glacimo {

namespace {

using S = SavedState;
using Follow = std::array<std::string_view, 3>;

// "CHAIN LIGHTNING", "LIGHTNING CHARGE" and "BIG DISTANCE" describe the next level to buy.
constexpr std::string_view kLightningKillsText[] = {
    "Lightning takes out 2#enemies, instead of#just 1",
    "Lightning takes out 3#enemies at once!",
    "Lightning takes out 4#enemies at once!",
};
// One text per level of the two-level LIGHTNING CHARGE row, picked by levels bought: 0 gives the
// 4-enemy text and 1 the 3-enemy text. With both bought, index 2 is cut to 1, so the row goes on
// showing the last text.
constexpr std::string_view kLightningNeededText[] = {
    "Lightning shield requires 4#enemies, instead of 5",
    "Lightning shield requires 3#enemies, instead of 4",
};
// Four texts for the four levels of BIG DISTANCE, going down in steps of 50m from 300 to 100. The
// 300m start has to agree with the description of the BIG RUBIES! row, which states it as well. If
// the row gets more levels, add texts too, or the extra levels repeat the last one.
constexpr std::string_view kBigRubyDistanceText[] = {
    "Big rubies appear after#250m instead of 300m",
    "Big rubies appear after#200m instead of 250m",
    "Big rubies appear after#150m instead of 200m",
    "Big rubies appear after#100m instead of 150m",
};

// A one-level item: owned or not, "BUY!".
constexpr ShopRow owned(std::string_view kind, std::string_view name, int S::*variable, double cost,
                        std::string_view desc, Follow follow_ups = {}) {
  // The values are positional and must follow the field order of ShopRow; the three leading
  // strings could be swapped without a compile error. The 20 has no effect on a one-level row,
  // because updatePrice adds a surcharge only when there is more than one level: DOUBLE COINS
  // costs 100 and no more. The single level also selects the BUY! button and lets list_item show
  // the follow-ups of a row already owned.
  return {kind, name, desc, variable, 1, cost, 20, false, follow_ups, {}};
}
// A power-up: one level, and each one bought lowers the power-up frequency.
constexpr ShopRow powerup(std::string_view kind, std::string_view name, int S::*variable,
                          double cost, std::string_view desc, Follow follow_ups) {
  // The flag set to true makes applyUpgrade take 1 off powerupfrequency. follow_ups has no default
  // here, so a power-up has to state which rows it opens. Fewer than three may be given: BOMB
  // POWERUP names one, the other two entries stay empty, and both list_item and applyUpgrade skip
  // empty names.
  return {kind, name, desc, variable, 1, cost, 20, true, follow_ups, {}};
}
// An upgrade of several levels, "UPGRADE", 20 dearer for each level bought.
constexpr ShopRow levels(std::string_view kind, std::string_view name, int S::*variable, int n,
                         double cost, std::string_view desc) {
  // RUN SPEED, at 150 with 3 levels, costs 150, then 170, then 190. No follow-ups can be passed,
  // and the shop counts on that: applyUpgrade would insert them again at each level bought, while
  // list_item opens follow-ups for one-level rows only, so the list after a purchase and the list
  // on the next visit would differ.
  return {kind, name, desc, variable, n, cost, 20, false, {}, {}};
}
// An upgrade of several levels whose description follows the levels bought.
constexpr ShopRow by_level(std::string_view kind, std::string_view name, int S::*variable, int n,
                           double cost, std::span<const std::string_view> texts,
                           double cost_increase = 20) {
  // texts[0] is read while the table is built, so the list of texts must not be empty. The span
  // only points at the array, which has to live as long as the table, as the constants above do.
  // CHAIN LIGHTNING passes its own step of 50, so its levels cost 250, 300 and 350; LIGHTNING
  // CHARGE takes the default and costs 300, then 320.
  return {kind, name, texts[0], variable, n, cost, cost_increase, false, {}, texts};
}

// clang-format off
constexpr ShopRow kCatalogue[] = {
    // Sold in every episode; the stars in episodes 1 to 3.
    levels("objShopItemRunSpeed", "RUN SPEED", &S::playerspeed, 3, 150,
           "Pick up those little legs and#run faster!"),
    powerup("objShopItemStars", "STAR POWERUP", &S::stars, 200,
            "Become invincible for 8#seconds. Also increase#your speed.",
            {"objShopItemStarTime", "objShopItemStarFreq", "objShopItemStarSpeed"}),
    levels("objShopItemStarTime", "STAR DURATION", &S::starduration, 5, 200,
           "Increase the duration of#star powerups"),
    levels("objShopItemStarFreq", "STAR FREQUENCY", &S::starfrequency, 5, 300,
           "Stars appear on the level#more often"),
    levels("objShopItemStarSpeed", "STAR SPEED", &S::starspeed, 5, 200,
           "Increase the speed gained#from star powerups"),

    // Episode 1.
    owned("objShopItemGroundPound", "GROUND POUND!", &S::groundpound, 1750,
          "Smash through platforms when#falling at maximum#speed!"),
    owned("objShopItemPenguinSmash", "PENGUIN SMASH!", &S::penguinsmash, 1750,
          "Something blocking your path?#Smash it down with#penguin smash!"),
    owned("objShopItemRechargeShield", "STARTING SHIELD", &S::rechargeshield, 2000,
          "Start each game with a shield#which protects you#from ONE hit."),
    owned("objShopItemPenguinMagnet", "MAGNETIZED", &S::magnetized, 1000,
          "Give your penguin a slight#magnetic pull. 3 meter#radius."),
    powerup("objShopItemFreeze", "FREEZE POWERUP", &S::freezes, 200,
            "Freeze the screen movement#for 8 seconds. Also#slows down enemies.",
            {"objShopItemFreezeTime", "objShopItemFreezeFreq", "objShopItemFreezeSpeed"}),
    levels("objShopItemFreezeTime", "FREEZE DURATION", &S::freezeduration, 5, 200,
           "Increase the duration of#freeze powerups"),
    levels("objShopItemFreezeFreq", "FREEZE FREQUENCY", &S::freezefrequency, 5, 300,
           "Freeze powerups appear#more often"),
    levels("objShopItemFreezeSpeed", "FREEZE ENEMIES", &S::freezespeed, 5, 200,
           "Freeze Powerup affects#enemy movement speed"),
    powerup("objShopItemBubbles", "BUBBLE POWERUP", &S::bubbles, 200,
            "Bubbles carry you past#platforms for 5#seconds.",
            {"objShopItemBubbleTime", "objShopItemBubbleFreq", "objShopItemBubbleSpeed"}),
    levels("objShopItemBubbleTime", "BUBBLE DURATION", &S::bubbleduration, 5, 200,
           "Increase the duration of#bubble powerups"),
    levels("objShopItemBubbleFreq", "BUBBLE FREQUENCY", &S::bubblefrequency, 5, 300,
           "Bubble Powerups appear#more often"),
    levels("objShopItemBubbleSpeed", "BUBBLE SPEED", &S::bubblespeed, 5, 200,
           "Increase the bubble's#speed"),
    powerup("objShopItemMagnets", "MAGNET POWERUP", &S::magnets, 200,
            "Magnets pull in coins for#12 seconds.",
            {"objShopItemMagnetTime", "objShopItemMagnetFreq", "objShopItemMagnetPower"}),
    levels("objShopItemMagnetTime", "MAGNET DURATION", &S::magnetduration, 5, 200,
           "Increase the duration of#magnet powerups"),
    levels("objShopItemMagnetFreq", "MAGNET FREQUENCY", &S::magnetfrequency, 5, 300,
           "Magnet Powerups appear#more often"),
    levels("objShopItemMagnetPower", "MAGNET POWER", &S::magnetpower, 5, 200,
           "Increase the magnet's#pulling power and#radius"),
    levels("objShopItemCoinChance", "COIN FREQUENCY", &S::coinchance, 5, 300,
           "Increase number of coins#on the level by 10%"),
    owned("objShopItemRedCoins", "DOUBLE COINS", &S::redcoins, 100,
          "Double coins will start#appearing after 250m",
          {"objShopItemRedCoinDistance", "objShopItemRedCoinFreq"}),
    levels("objShopItemRedCoinDistance", "COIN DISTANCE", &S::redcoindistance, 3, 400,
           "Double coins will start#appearing 50m sooner"),
    levels("objShopItemRedCoinFreq", "COIN FREQUENCY", &S::redcoinchance, 3, 400,
           "Increase amount of double#coins by 10%"),
    owned("objShopItemBlueCoins", "TRIPLE COINS", &S::bluecoins, 150,
          "Triple coins will start#appearing after 500m",
          {"objShopItemBlueCoinDistance", "objShopItemBlueCoinFreq"}),
    levels("objShopItemBlueCoinDistance", "COIN DISTANCE", &S::bluecoindistance, 3, 600,
           "Triple coins will start#appearing 50m sooner"),
    levels("objShopItemBlueCoinFreq", "COIN FREQUENCY", &S::bluecoinchance, 3, 600,
           "Increase amount of triple#coins by 10%"),

    // Episode 2, the castle.
    owned("objShopItemArmour", "KNIGHT'S SHIELD!", &S::armour, 600,
          "A protective plate which blocks#you from ONE hit."),
    levels("objShopItemGemChance", "GEM FREQUENCY", &S::coinchance, 5, 400,
           "Increase number of gems#in the castle by 10%"),
    owned("objShopItemBigGems", "BIG GEMS!", &S::biggems, 500,
          "Giant gems will appear in the#castle. They're worth#5 gems each.",
          {"objShopItemBigGemFreq"}),
    levels("objShopItemBigGemFreq", "BIG GEM FREQUENCY", &S::biggemfrequency, 3, 400,
           "Increase number of big gems#in the castle by 10%"),
    powerup("objShopItemBombs", "BOMB POWERUP", &S::bombs, 200,
            "Destroy all enemies on#the screen.", {"objShopItemBombFreq"}),
    levels("objShopItemBombFreq", "BOMB FREQUENCY", &S::bombfrequency, 5, 300,
           "Bombs appear on the level#more often"),
    powerup("objShopItemSlowmo", "STOP TIME POWERUP", &S::slowmo, 200,
            "Stop time for 4#seconds.", {"objShopItemSlowmoTime", "objShopItemSlowmoFreq"}),
    levels("objShopItemSlowmoTime", "STOP TIME DURATION", &S::slowmoduration, 5, 200,
           "Increase the duration of#Stop Time powerups"),
    levels("objShopItemSlowmoFreq", "STOP TIME FREQUENCY", &S::slowmofrequency, 5, 300,
           "Stop Time powerups appear on#the level more often"),

    // Episode 3, Halloween.
    owned("objShopItemDemon", "DEMON PENGUIN!", &S::demonpenguin, 1000,
          "Become a demon penguin when#you die!",
          {"objShopItemDemonPlasma", "objShopItemDemonArmour", "objShopItemSkeleton"}),
    owned("objShopItemDemonPlasma", "DEMON PLASMA", &S::demonplasma, 400,
          "Gain plasma balls when you#become a demon#penguin"),
    owned("objShopItemDemonArmour", "DEMON SHIELD", &S::demonarmour, 800,
          "Start with a shield when you#become a demon#penguin"),
    owned("objShopItemSkeleton", "SKELETON PENGUIN!", &S::skeletonpenguin, 1250,
          "Die as a demon and have#one last chance as#a skeleton"),
    owned("objShopItemEnemySouls", "ENEMY SOULS", &S::enemysouls, 500,
          "All enemies will drop a soul#when knocked out."),
    owned("objShopItemSoulSuck", "SOUL SUCK", &S::soulsuck, 500,
          "Suck in all near by souls when#you knock out an#enemy."),
    levels("objShopItemSoulChance", "SOUL FREQUENCY", &S::coinchance, 5, 400,
           "Increase number of souls#in the level by 10%"),
    powerup("objShopItemPlasma", "PLASMA POWERUP", &S::plasma, 300,
            "Create 2 plasma balls which#will knock out enemies#touching them.",
            {"objShopItemPlasmaFreq", "objShopItemPlasmaBalls", "objShopItemPlasmaSpeed"}),
    levels("objShopItemPlasmaFreq", "PLASMA FREQUENCY", &S::plasmafrequency, 5, 300,
           "Plasma powerups appear on the#level more often"),
    levels("objShopItemPlasmaBalls", "EXTRA PLASMA", &S::plasmaballs, 3, 600,
           "Plasma powerups create 1#additional plasma ball"),
    levels("objShopItemPlasmaSpeed", "PLASMA SPEED", &S::plasmaspeed, 5, 400,
           "Plasma balls rotate around#the penguin faster"),
    powerup("objShopItemDoubleSouls", "SOUL POT POWERUP", &S::doublesouls, 200,
            "Every soul will be worth#2 souls for 6 seconds",
            {"objShopItemDoubleSoulsTime", "objShopItemDoubleSoulsFreq"}),
    levels("objShopItemDoubleSoulsTime", "SOUL POT DURATION", &S::doublesoulsduration, 5, 300,
           "Increase the duration of#double souls powerups"),
    levels("objShopItemDoubleSoulsFreq", "SOUL POT FREQUENCY", &S::doublesoulsfrequency, 5, 300,
           "Double souls powerups appear#on the level#more often"),

    // Episode 4, Christmas: `stars` is the lightning gems here.
    powerup("objShopItemLightning", "LIGHTNING GEMS", &S::stars, 200,
            "Pick up Lightning Gems#to zap the nearest#enemy.",
            {"objShopItemLightningFreq", "objShopItemLightningKills",
             "objShopItemLightningShield"}),
    levels("objShopItemLightningFreq", "GEM FREQUENCY", &S::starfrequency, 5, 150,
           "Lightning gems appear on#the level more often"),
    by_level("objShopItemLightningKills", "CHAIN LIGHTNING", &S::lightningkills, 3, 250,
             kLightningKillsText, 50),
    owned("objShopItemLightningShield", "LIGHTNING SHIELD", &S::lightningshield, 400,
          "Zap 5 enemies to gain#a lightning shield.",
          {"objShopItemLightningNeeded", "objShopItemLightningShieldIcicles",
           "objShopItemLightningShieldZap"}),
    by_level("objShopItemLightningNeeded", "LIGHTNING CHARGE", &S::lightningneeded, 2, 300,
             kLightningNeededText),
    owned("objShopItemLightningShieldIcicles", "SHIELD THICKNESS", &S::lightningshieldicicles,
          400, "Your lightning shield#doesn't break from#icicle hits."),
    owned("objShopItemLightningShieldZap", "SHIELD ZAP", &S::lightningshieldzap, 400,
          "Your lightning shield#occasionally zaps#nearby enemies.",
          {"objShopItemLightningShieldZapTime"}),
    levels("objShopItemLightningShieldZapTime", "EXTRA SHIELD ZAP", &S::lightningshieldzaptime,
           5, 250, "Your lightning shield#zaps enemies more#often"),
    levels("objShopItemRubyChance", "RUBY FREQUENCY", &S::coinchance, 5, 300,
           "Increase number of rubies#on the level by 10%"),
    owned("objShopItemBigRubies", "BIG RUBIES!", &S::bigrubies, 300,
          "After 300m, big rubies#will appear. worth#5 rubies each.",
          {"objShopItemBigRubyChance", "objShopItemBigRubyDistance", "objShopItemFireRubies"}),
    by_level("objShopItemBigRubyDistance", "BIG DISTANCE", &S::bigrubydistance, 4, 200,
             kBigRubyDistanceText),
    levels("objShopItemBigRubyChance", "BIG FREQUENCY", &S::bigrubychance, 4, 200,
           "Big rubies appear on#the level more often"),
    owned("objShopItemFireRubies", "FIRE RUBIES!", &S::firerubies, 500,
          "Big rubies cause an#explosion, taking out#nearby enemies.",
          {"objShopItemFireRubySize"}),
    levels("objShopItemFireRubySize", "EXPLOSION SIZE", &S::firerubysize, 5, 200,
           "Increase the size of#explosions caused by#big rubies"),
};
// clang-format on

using RowKinds = TableKinds<objShopItem, kCatalogue>;
// One pointer per row, at the same index as in kCatalogue, which is what shop_kind relies on.
const std::array<const KindInfo*, RowKinds::kRows>& row_kinds() { return RowKinds::kinds(); }

// Registered before main, like every other kind.
[[maybe_unused]] const auto& registered_rows = row_kinds();

}  // namespace

// The span views a constant array that lasts for the whole program, so callers may keep pointers
// into it. Positions carry meaning: a row put in the middle moves the later rows on to the next
// icon frame. STAR POWERUP is at index 1 and so uses frame 1.
std::span<const ShopRow> shop_catalogue() { return kCatalogue; }

// Looks up by kind because other fields repeat: COIN FREQUENCY is the title of three rows, and
// coinchance is raised by four. The match is exact, case included, and the first row found wins.
const ShopRow* shop_row(std::string_view kind) {
  // The loop variable has to be a reference. The address returned must lie inside kCatalogue,
  // since shop_kind and the icon frame are both worked out by subtracting the table's start from
  // it.
  for (const ShopRow& row : kCatalogue)
    if (row.kind == kind) return &row;
  // Reached for unknown names and also for objShopItem itself, which is a registered kind but has
  // no row.
  return nullptr;
}

// Works only for a row that is an element of kCatalogue, not for a copy: the index is the distance
// from the table's start, and it isn't checked against the bounds. GROUND POUND! sits five rows
// after RUN SPEED, so its index is 5.
const KindInfo& shop_kind(const ShopRow& row) { return *row_kinds()[size_t(&row - kCatalogue)]; }

// list_item and applyUpgrade pass planned and follow-up names to this and skip the entry on null,
// so a name without a row leaves out one item and the rest of the list is still built.
const KindInfo* shop_kind(std::string_view kind) {
  const ShopRow* row = shop_row(kind);
  return row != nullptr ? &shop_kind(*row) : nullptr;
}

}  // namespace glacimo
