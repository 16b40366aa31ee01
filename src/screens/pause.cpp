/*
 * Pausing builds a still picture of the world, suspends the game behind it, and then puts up a
 * pause screen that creates its own two buttons. RESUME lifts the suspension and removes the
 * picture and the screen at once. QUIT also resumes first, but leaves the penguin's removal and
 * the clean-up to a timer. If the picture's surface is lost, the picture entity takes the whole
 * pause down and asks for a new one.
 */
#include "screens/pause.hpp"

#include <algorithm>
#include <vector>

#include "frame/control.hpp"
#include "frame/game.hpp"
#include "frame/pause.hpp"
#include "frame/text.hpp"
#include "world/entity.hpp"
#include "world/penguin/player.hpp"

namespace glacimo {

namespace {
constexpr double kFrozenAlpha = 0.5;
constexpr double kCoverAlpha = 0.75;
constexpr double kTitleY = 32;
constexpr double kTitleScale = 1.5;
constexpr double kResumeY = 0.8;  // of the view's height
constexpr double kQuitBelow = 24;
constexpr double kButtonDepth = -9200;  // in front of the pause screen
}  // namespace

void open_pause_screen(Game& game, Entity& caller) {
  World& world = game.world();
  auto& frozen = world.create<objPauseSurface>();
  world.suspend_all_except(&caller);
  // The picture was created before the suspension and is caught by it, so it has to be woken to
  // keep checking its surface. The pause screen comes after the suspension, which therefore does
  // not reach it or its buttons.
  world.wake(frozen);
  world.create<objPause>();
}

// --- The frozen picture -----------------------------------------------------------------------

void objPauseSurface::on_create() {
  depth = kDepth;
  Canvas& canvas = game(*this).canvas();
  const View& v = world().view;
  surface = canvas.create_surface(int(v.width), int(v.height));
  // With no target nothing is drawn here, and a surface that does not exist is dealt with in
  // on_step.
  if (!canvas.set_target(surface)) return;
  // Every world entity by its own drawing, in the world's depth order.
  std::vector<objEntity*> order;
  world().each<objEntity>([&](objEntity& e) {
    if (e.visible) order.push_back(&e);
  });
  // Larger depths are drawn first and end up behind: depth 10 goes before depth -5. Equal depths
  // follow the serial number, because std::sort alone does not keep their order.
  std::sort(order.begin(), order.end(), [](const objEntity* a, const objEntity* b) {
    return a->depth != b->depth ? a->depth > b->depth : a->serial() < b->serial();
  });
  canvas.set_offset(v.x, v.y);
  for (objEntity* e : order) e->on_draw(canvas);
  canvas.reset_target();
  // A flat silhouette of the frozen world in dark purple.
  if (Image* img = canvas.surface_image(surface))
    for (int y = 0; y < img->height(); ++y) {
      // Alpha is kept, so empty pixels stay empty and half-covered edges stay soft.
      Pixel* row = img->row(y);
      for (int x = 0; x < img->width(); ++x)
        if (row[x].a != 0) row[x] = {kInk.r, kInk.g, kInk.b, row[x].a};
    }
}

void objPauseSurface::on_destroy() { game(*this).canvas().free_surface(surface); }

void objPauseSurface::on_step() {
  Game& g = game(*this);
  if (g.canvas().surface_exists(surface)) return;
  // The picture was lost: resume and pause again at once, for a new picture and pause screen.
  remove_pause_screen(world());
  // The old picture and screen must go before the new pause begins, since remove_pause_screen
  // destroys every instance and would take the new ones too.
  game_resume(g);
  if (auto* control = world().first<objControl>()) game_pause(*control);
}

void objPauseSurface::on_draw(Canvas& canvas) {
  const View& v = world().view;
  canvas.draw_surface(surface, v.x, v.y, 1, 1, kWhite, kFrozenAlpha);
}

// --- The pause screen -------------------------------------------------------------------------

void objPause::on_create() {
  depth = kDepth;
  const View& v = world().view;
  // In a view 240 high, RESUME stands 192 below the top and QUIT at 216.
  auto& resume = world().create<objResumeButton>(v.x + v.width / 2, v.y + v.height * kResumeY);
  auto& quit = world().create<objEndGameButton>(resume.x, resume.y + kQuitBelow);
  resume_ = resume.ref<objButton>();
  quit_ = quit.ref<objButton>();
}

// The buttons are separate entities and would outlast the screen. A reference that no longer finds
// its button is skipped.
void objPause::on_destroy() {
  if (auto* b = world().get(resume_)) b->destroy();
  if (auto* b = world().get(quit_)) b->destroy();
}

void objPause::on_draw(Canvas& canvas) {
  const View& v = world().view;
  canvas.draw_rect(v.left(), v.top(), v.right() - 1, v.bottom() - 1, kBlack, kCoverAlpha);
  const Font* previous = canvas.font();
  canvas.set_font(game(*this).state.titleFont);
  draw_text_outlined_scale(canvas, v.x + v.width / 2, v.y + kTitleY, "PAUSED", kBlack, kWhite,
                           kTitleScale);
  canvas.set_font(previous);
}

void remove_pause_screen(World& world) {
  world.each<objPause>([](objPause& p) { p.destroy(); });
  world.each<objPauseSurface>([](objPauseSurface& s) { s.destroy(); });
}

// --- The buttons ------------------------------------------------------------------------------

void objResumeButton::on_create() {
  objButton::on_create();
  text = "RESUME";
  pauseable = false;
  depth = kButtonDepth;
}

void objResumeButton::on_step() {
  if (game().input().key_pressed(Key::Back) || game().input().key_pressed(Key::Enter)) onPress();
}

void objResumeButton::onPress() {
  Game& g = game();
  game_resume(g);
  remove_pause_screen(world());
}

void objEndGameButton::on_create() {
  objButton::on_create();
  text = "QUIT";
  pauseable = false;
  depth = kButtonDepth;
}

void objEndGameButton::onPress() {
  game_resume(game());
  // The penguin is destroyed from the timer, after the world has resumed, and the pause screen
  // stays until then.
  set_timer(0, 1);
}

void objEndGameButton::on_timer(int n) {
  if (n != 0) return;
  World& w = world();
  // The penguin's removal ends the run as any death does.
  w.each<objPlayer>([](objPlayer& p) { p.destroy(); });
  remove_pause_screen(w);  // this button goes with the pause screen
}

}  // namespace glacimo
