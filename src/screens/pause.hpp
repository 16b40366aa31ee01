// The run's pause: the frozen picture of the world (objPauseSurface), the pause screen over it
// (objPause) with its RESUME and QUIT buttons.
#pragma once

#include "engine/gfx/canvas.hpp"
#include "frame/widgets.hpp"

namespace glacimo {

// On creation it draws every world entity into an offscreen image the size of the view; while
// paused it shows that picture as a flat dark silhouette. A lost image redoes the pause.
class objPauseSurface : public Entity {
  GLACIMO_KIND(objPauseSurface, Entity)
 public:
  static constexpr double kDepth = -9000;
  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;
  SurfaceId surface = kNoSurface;
};

class objPause : public Entity {
  GLACIMO_KIND(objPause, Entity)
 public:
  static constexpr double kDepth = -9100;
  void on_create() override;
  void on_destroy() override;
  void on_draw(Canvas& canvas) override;

 private:
  Ref<objButton> resume_, quit_;
};

class objResumeButton : public objButton {
  GLACIMO_KIND(objResumeButton, objButton)
 public:
  void on_create() override;
  void on_step() override;  // the back key while paused resumes too
  void onPress() override;
};

class objEndGameButton : public objButton {
  GLACIMO_KIND(objEndGameButton, objButton)
 public:
  void on_create() override;
  void onPress() override;
  void on_timer(int n) override;
};

// The picture of the world as it is now, and the pause screen with its RESUME and QUIT buttons
// over it; everything else but `caller` is suspended.
void open_pause_screen(Game& game, Entity& caller);

// Removes the pause screen and the frozen picture.
void remove_pause_screen(World& world);

}  // namespace glacimo
