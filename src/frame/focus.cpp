#include "frame/focus.hpp"

#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "frame/game.hpp"
#include "frame/widgets.hpp"

namespace glacimo {

namespace {

constexpr Color kFocusLine{248, 232, 64};
constexpr double kAcrossWeight = 2;  // a widget off to the side counts as this much further

struct Arrow {
  Key key;
  int dx, dy;
};
constexpr Arrow kArrows[] = {
    {Key::Left, -1, 0}, {Key::Right, 1, 0}, {Key::Up, 0, -1}, {Key::Down, 0, 1}};

bool focusable(const objWidget& w, const GlobalState& s, const View& v) {
  if (!w.active() || !w.visible || w.image_alpha <= 0 || !w.can_focus()) return false;
  if (s.paused && w.pauseable) return false;
  double fx = 0, fy = 0;
  w.focus_point(fx, fy);
  return fx >= v.left() && fx < v.right() && fy >= v.top() && fy < v.bottom();
}

objWidget* focusable_at(const World& w, const GlobalState& s, EntityHandle h) {
  Entity* e = w.resolve(h);
  if (e == nullptr || !e->is<objWidget>()) return nullptr;
  auto* widget = static_cast<objWidget*>(e);
  return focusable(*widget, s, w.view) ? widget : nullptr;
}

// Where the highlight starts: the first widget marked to lead on, else the first whose kind
// takes the Enter key, else the top-most (then left-most) one.
objWidget* default_widget(const World& w, const GlobalState& s) {
  objWidget* best = nullptr;
  int best_rank = 3;
  double best_x = 0, best_y = 0;
  w.each<objWidget>([&](objWidget& c) {
    if (!focusable(c, s, w.view)) return;
    const int rank = c.leads_on ? 0 : c.takes_enter() ? 1 : 2;
    double cx = 0, cy = 0;
    c.focus_point(cx, cy);
    const bool better = rank < best_rank || (rank == 2 && best_rank == 2 &&
                                             (cy < best_y || (cy == best_y && cx < best_x)));
    if (!better) return;
    best = &c;
    best_rank = rank;
    best_x = cx;
    best_y = cy;
  });
  return best;
}

// The nearest widget on the side of `from` that the arrow points to: the distance along the
// arrow plus twice the distance across it, so that a widget straight ahead beats a nearer one
// off to the side. None past the last one (the highlight stops at the edge).
objWidget* nearest_toward(const World& w, const GlobalState& s, const objWidget& from,
                          const Arrow& arrow) {
  double px = 0, py = 0;
  from.focus_point(px, py);
  objWidget* best = nullptr;
  double best_score = 0;
  w.each<objWidget>([&](objWidget& c) {
    if (&c == &from || !focusable(c, s, w.view)) return;
    double cx = 0, cy = 0;
    c.focus_point(cx, cy);
    const double along = (cx - px) * arrow.dx + (cy - py) * arrow.dy;
    if (along <= 0) return;
    const double across = std::fabs((cx - px) * arrow.dy - (cy - py) * arrow.dx);
    const double score = along + kAcrossWeight * across;
    if (best == nullptr || score < best_score) {
      best = &c;
      best_score = score;
    }
  });
  return best;
}

void use_up(InputState& in, Key k) { in.pressed.reset(size_t(k)); }

}  // namespace

bool objWidget::highlighted() const { return game(*this).focus.highlights(*this); }

void lead_on(objWidget& widget) {
  widget.world().each_alive<objWidget>([](objWidget& w) { w.leads_on = false; });
  widget.leads_on = true;
  game(widget).focus.move_to(widget);
}

void draw_focus_frame(Canvas& canvas, double left, double top, double right, double bottom) {
  canvas.draw_rect(left - 1, top - 1, right + 1, bottom + 1, kInk, 1, true);
  canvas.draw_rect(left, top, right, bottom, kFocusLine, 1, true);
}

void Focus::move_to(const objWidget& w) { home_ = current_ = w.handle(); }

void Focus::step(Game& game) {
  World& w = game.world();
  InputState& in = game.input();
  const GlobalState& s = game.state;
  const bool first_key = s.mobile && !keys_used_ && in.pressed.any();
  if (in.pressed.any()) keys_used_ = true;
  const bool show = !s.mobile || keys_used_;
  const bool enter = in.key_pressed(Key::Enter) || in.key_pressed(Key::Space);

  // An open message box holds the focus and takes every key; the last opened is on top.
  objMessageBox* box = nullptr;
  w.each<objMessageBox>([&](objMessageBox& b) { box = &b; });
  if (box != nullptr) {
    current_ = box->handle();
    shown_ = show;
    const bool back = in.key_pressed(Key::Back);
    in.pressed.reset();
    if (back) {
      w.each<objMessageBox>([](objMessageBox& b) { b.close(); });
    } else if (enter) {
      box->activate();
    }
    return;
  }

  // The player's choice while it can be highlighted; else what is highlighted now; else the
  // widget the screen leads on. A widget a box or pause holds keeps the player's choice, to
  // come back to.
  objWidget* at = nullptr;
  if (w.resolve(home_) == nullptr) player_chose_ = false;  // a new screen, or the choice went
  if (!player_chose_) {
    // Until the player moves it, the highlight keeps to the widget the screen leads on, which
    // may only now have come into view.
    if (objWidget* lead = default_widget(w, s); lead != nullptr && lead->leads_on) {
      home_ = current_ = lead->handle();
    }
  }
  at = focusable_at(w, s, home_);
  if (at != nullptr) {
    current_ = home_;
  } else if ((at = focusable_at(w, s, current_)) == nullptr) {
    at = default_widget(w, s);
    current_ = at != nullptr ? at->handle() : EntityHandle{};
    if (w.resolve(home_) == nullptr) home_ = current_;
  }
  shown_ = show && at != nullptr;
  if (at == nullptr) return;

  if (enter) {
    use_up(in, Key::Enter);
    use_up(in, Key::Space);
    at->activate();
    return;
  }
  for (const Arrow& arrow : kArrows) {
    if (!in.key_pressed(arrow.key)) continue;
    use_up(in, arrow.key);
    // On a touch device the first key only shows where the highlight is.
    if (first_key) continue;
    if (arrow.dy == 0 && at->nudge(arrow.dx)) continue;
    objWidget* next = at->next_toward(arrow.dx, arrow.dy);
    if (next == nullptr || !focusable(*next, s, w.view)) next = nearest_toward(w, s, *at, arrow);
    if (next == nullptr) continue;
    const bool choice_held = w.resolve(home_) != nullptr && home_ != current_;
    current_ = next->handle();
    if (!choice_held) {
      home_ = current_;
      player_chose_ = true;
    }
    at = next;
  }
}

}  // namespace glacimo
