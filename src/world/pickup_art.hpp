// The pickups' and power-up effects' pictures by role, with the geometry the game gives them
// (a picture missing from the assets collides and animates the same and draws nothing).
#pragma once

namespace glacimo {

class Entity;
struct Sprite;

enum class PickupPic {
  // Each episode's currency in its looks: plain, red, blue, big.
  Coin,
  CoinRed,
  CoinBlue,
  CoinBig,
  Gem,
  GemRed,
  GemBlue,
  GemBig,
  Soul,
  SoulRed,
  SoulBlue,
  SoulBig,
  Ruby,
  RubyRed,
  RubyBlue,
  RubyBig,
  SoulDouble,
  BigRuby,
  GoldKey,
  Star,
  LightningGem,
  Freeze,
  Bubble,
  Magnet,
  Slowmo,
  Plasmaballs,
  DoubleSouls,
  Bomb,
  MagnetEffect,
  PlasmaballForming,
  Plasmaball,
  PlasmaPieces,
  Count
};

// The picture of a role: the asset, or its stand-in. Never null.
const Sprite* pickup_picture(const Entity& e, PickupPic p);
// The stand-in alone, used as the collision shape.
const Sprite& pickup_shape(PickupPic p);

}  // namespace glacimo
