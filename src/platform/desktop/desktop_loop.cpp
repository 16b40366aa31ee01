// The fixed-step frame loop of the desktop program.
#include "platform/desktop/desktop_loop.hpp"

#include "platform/desktop/fixed_step.hpp"
#include "platform/desktop/input_tracker.hpp"

namespace glacimo {

namespace {

// A display refreshing this fast is not pacing 60 steps; the loop sleeps between them.
constexpr int kFastRefreshHz = 90;
// A display that paces the loop at 60 Hz runs a step in nearly every frame. When frames
// without a step keep coming (about every other frame or more often, so the decaying count
// passes the limit), the display is fast or vsync was granted but does not block (a
// minimised window, a virtual display), and the loop sleeps from then on.
constexpr double kIdleFrameDecay = 0.95;
constexpr double kIdleFrameLimit = 8;

}  // namespace

void run_desktop_loop(SteppedGame& game, Platform& platform, LoopClock& clock, LoopPacing pacing) {
  const std::uint64_t tps = clock.ticks_per_second();
  // Snapping to whole steps only helps when the display paces the frames.
  const std::uint64_t snap = pacing.vsync ? tps / (game.steps_per_second() * 64) : 0;
  FixedStep fixed(tps, game.steps_per_second(), pacing.max_catch_up, snap);
  bool sleep = !pacing.vsync || pacing.refresh_hz >= kFastRefreshHz;
  double idle_frames = 0;

  InputState& in = game.input();
  InputState carried;
  bool carry = false;
  std::uint64_t last = clock.now();

  while (!game.game_ended()) {
    if (!platform.poll(in)) {
      game.end_game();
      break;
    }
    if (carry) merge_edges(in, carried);

    const std::uint64_t now = clock.now();
    const std::uint64_t elapsed = now - last;
    last = now;
    if (game.steps_per_second() != fixed.rate()) fixed.set_rate(game.steps_per_second());
    const int steps = fixed.advance(elapsed);
    for (int i = 0; i < steps && !game.game_ended(); ++i) {
      if (i == 1) clear_edges(in);
      game.step_frame();
    }
    carry = steps == 0;
    if (carry) carried = in;
    if (game.game_ended()) break;
    platform.present(game.frame_picture());

    if (!sleep) {
      idle_frames = idle_frames * kIdleFrameDecay + (steps == 0 ? 1 : 0);
      if (idle_frames > kIdleFrameLimit) sleep = true;
    }
    if (sleep) {
      const std::uint64_t spent = clock.now() - now;
      const std::uint64_t due = fixed.ticks_until_next();
      if (due > spent) clock.sleep(due - spent);
    }
  }
}

}  // namespace glacimo
