// The shaft's scenery, which only shows something: the decorations on the platforms that bend
// when something runs through them (objDetail), the start sign (objSign), the door of the
// castle's start (objDoor), and the background entities (objBackgroundEntity) the camera moves
// at a fraction of its speed: the clouds (objCloud); and the Halloween moon (objMoon).
#pragma once

#include "world/entity.hpp"

namespace glacimo {

class objDetail : public objEntity {
  GLACIMO_KIND(objDetail, objEntity)
 public:
  static constexpr double kDepth = 5;       // behind the penguin and the platforms' fronts
  static constexpr int kBendFrames = 5;     // upright in the middle, bent fully either way
  static constexpr double kBendAngle = 12;  // degrees per bend frame

  static void declare_kind(KindBuilder<objDetail>& k) {
    k.touch<objEntity, &objDetail::touch_entity>();
  }
  // The decoration's picture frame is the entity's image_index. It bends as a picture with
  // bend frames would: `bend` is the bend frame shown, easing back to `image_index_target`,
  // and it is drawn turned about its foot by that much.
  double bend = 0;
  double image_index_target = 0;

  void on_create() override;
  void on_timer(int n) override;
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;
  void touch_entity(objEntity& other);
};

class objSign : public objEntity {
  GLACIMO_KIND(objSign, objEntity)
 public:
  static constexpr double kDepth = 4;
  int frame = 0;  // 0 on the left platform, 1 on the right one
  void on_create() override;
  void on_draw(Canvas& canvas) override;
};

class objDoor : public objEntity {
  GLACIMO_KIND(objDoor, objEntity)
 public:
  static constexpr double kDepth = 6;
  void on_create() override;
};

class objBackgroundEntity : public objEntity {
  GLACIMO_KIND(objBackgroundEntity, objEntity)
 public:
  double p = 2;  // the camera moves it by its own motion over p
  void on_create() override;
};

class objCloud : public objBackgroundEntity {
  GLACIMO_KIND(objCloud, objBackgroundEntity)
 public:
  static constexpr double kDepth = 1010;  // behind the outlines, in front of the moon
  void on_create() override;
};

class objMoon : public Entity {
  GLACIMO_KIND(objMoon, Entity)
 public:
  static constexpr double kDepth = 1100;
  void on_create() override;
  void on_end_step() override;  // after the camera's move, so it keeps its place in the view
};

}  // namespace glacimo
