/*
 * Tapes the input of a run frame by frame, keeps an episode's best-scoring tape in a file, and
 * feeds a kept tape back in place of the player's input. replay_on_shelf loads `watched`,
 * watch_replay sets the player's state aside and changes room, on_run_begins starts the reader,
 * book_replay notes the result and finish_replay restores the state. They share the ReplayDeck
 * held by the game, whose `taping`, `playing` and `started` flags decide which of the hooks act.
 */
#include "run/replay.hpp"

#include <cstdio>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/control.hpp"
#include "frame/game.hpp"
#include "frame/pause.hpp"
#include "frame/text.hpp"
#include "persistence/record_io.hpp"
#include "run/level.hpp"

namespace glacimo {

namespace {

constexpr const char* kStatsScreen = "statistics";
constexpr double kMarkX = 4, kMarkBelow = 20;  // the corner mark, under the depth
constexpr Color kMarkColour{255, 120, 120};

// Made on first use. The per-frame hooks read replay_deck directly instead, so they do nothing
// while there is none.
ReplayDeck& deck(Game& g) {
  if (!g.replay_deck) g.replay_deck = std::make_shared<ReplayDeck>();
  return *g.replay_deck;
}

// The number indexes `kept` directly; with five slots and episodes 1 to 4, slot 0 stays unused.
bool episode_ok(int episode) { return episode >= 1 && episode <= 4; }

// Reads the episode's file into `into`; what it holds. A damaged file is set aside with a notice
// for the menu, as the records' are; one that cannot be read is left untouched.
Shelf look_at_file(Game& g, int episode, Replay& into) {
  ReplayDeck& d = deck(g);
  KeptReplay& k = d.kept[size_t(episode)];
  // Cleared first, so every early return below leaves the episode known but with no replay.
  k = {};
  k.known = true;
  if (!g.has_platform()) return Shelf::kNone;
  Storage& storage = g.platform().storage();
  GlobalState& s = g.state;
  const std::string_view name = replay_file_name(episode);
  const ReadResult got = storage.read_file(name, kReplayLimit);
  switch (got.status) {
    case ReadStatus::kMissing:
      return Shelf::kNone;
    case ReadStatus::kUnreadable:
      storage.keep_untouched(name);
      note_load(s, name, LoadOutcome::kUnreadable, {}, got.why);
      return Shelf::kNone;
    case ReadStatus::kTooLarge: {
      // No replay is that large: set aside unread.
      std::string kept;
      // Takes the first numbered name that is free and whose rename succeeds. If none does, `kept`
      // stays empty and the notice carries no name.
      for (int n = 1; n <= kKeptAside && kept.empty(); ++n) {
        const std::string aside = kept_aside_name(name, kBadSuffix, n);
        if (!storage.present(aside) && storage.rename(name, aside)) kept = aside;
      }
      note_load(s, name, LoadOutcome::kDamaged, kept);
      return Shelf::kNone;
    }
    case ReadStatus::kRead:
      break;
  }
  storage.release(name);
  std::string why;
  switch (read_replay(got.contents, into, &why)) {
    case ReplayRead::kDamaged: {
      std::fprintf(stderr, "glacimo: %.*s is not a replay: %s\n", int(name.size()), name.data(),
                   why.c_str());
      const std::string kept = move_aside(storage, name, got.contents, kBadSuffix);
      note_load(s, name, LoadOutcome::kDamaged, kept);
      return Shelf::kNone;
    }
    case ReplayRead::kOtherVersion:
      // The score is noted, but `playable` stays false, so watch_replay refuses it and book_replay
      // does not weigh a new run against it.
      k.exists = true;
      k.score = into.result.score;
      return Shelf::kOtherVersion;
    case ReplayRead::kPlayable:
      break;
  }
  k.exists = k.playable = true;
  k.score = into.result.score;
  return Shelf::kPlayable;
}

// --- The hooks ----------------------------------------------------------------------------------

void on_run_begins(Game& g) {
  ReplayDeck& d = deck(g);
  if (g.run_kind == RunKind::Replay) {
    if (!d.playing) return;
    d.started = true;
    // The reader is given the address of the watched tape, so `watched` must not be reloaded while
    // it plays.
    d.cursor = InputTape::Reader(&d.watched.tape);
    d.frames_played = 0;
    return;
  }
  const GlobalState& s = g.state;
  d.taping = episode_ok(s.lvl);
  if (!d.taping) return;
  // book_replay needs the kept score at the run's end. The file is read into a scratch replay
  // because `watched` may hold one that the player is about to choose.
  if (!d.kept[size_t(s.lvl)].known) {
    Replay scratch;
    look_at_file(g, s.lvl, scratch);
  }
  Replay& r = d.taped;
  r.version = kPlayVersion;
  r.episode = s.lvl;
  r.start = g.run_start;
  r.deps = deps_of(s, s.mobile);
  r.result = {};
  r.tape.clear();
  r.tape.reserve(kTapeRuns);
}

void on_frame_input(Game& g, InputState& in) {
  ReplayDeck* dp = g.replay_deck.get();
  if (dp == nullptr) return;
  ReplayDeck& d = *dp;
  if (d.taping) {
    // The focus loss is taped with the input because playback puts both back together.
    if (g.world().screen() == kRunScreen) d.taped.tape.push(take_frame(in, g.focus_lost));
    return;
  }
  if (!d.playing || !d.started) return;
  // Must come before put_frame, which overwrites `in`. The back key tested next is therefore the
  // player's, not the tape's.
  d.own = in;
  // The player's back key leaves the replay; the tape's plays on in it.
  if (in.key_pressed(Key::Back) && !d.leaving && g.world().screen() == kRunScreen) {
    // Set before the room change so that another press while still on the run screen does not ask
    // for it again.
    d.leaving = true;
    g.mixer().stop(g.state.music);
    change_room(g, kStatsScreen);
  }
  TapeFrame f;
  // Counts just the frames taken from the tape; the empty ones fed in after its end are left out.
  if (d.cursor.next(f))
    ++d.frames_played;
  else
    f = {};  // past the tape's end the penguin is left alone
  bool focus_lost = false;
  put_frame(f, in, focus_lost);
  g.focus_lost = focus_lost;  // the player's own focus changes do not pause a replay
}

void on_frame_done(Game& g, InputState& in) {
  ReplayDeck* d = g.replay_deck.get();
  if (d != nullptr && d->playing && d->started) in = d->own;
}

int on_updates_per_frame(Game& g) {
  ReplayDeck* d = g.replay_deck.get();
  if (d == nullptr || !d->playing || !d->started) return 1;
  // Held space or Enter, or a finger anywhere on the screen, fast-forwards.
  const InputState& in = g.input();
  bool finger = false;
  for (const TouchPoint& t : in.touch) finger = finger || t.held;
  // Worked out afresh on each call, so letting go drops back to one update per frame.
  d->fast = in.key_held(Key::Space) || in.key_held(Key::Enter) || finger;
  return d->fast ? kFastForwardUpdates : 1;
}

// Compares exactly, so depths of 120.2 and 120.4 differ although describe() prints both as 120m.
// The frame count takes no part.
bool same_result(const ReplayResult& a, const ReplayResult& b) {
  return a.depth == b.depth && a.score == b.score && a.kills == b.kills;
}

std::string describe(const ReplayResult& r) {
  char buf[96];
  // snprintf cuts the text at 95 characters instead of running past the buffer.
  std::snprintf(buf, sizeof buf, "%.0fm, %.0f points and %.0f kills", r.depth, r.score, r.kills);
  return buf;
}

}  // namespace

void add_replays(Game& game) {
  game.hooks.run_begins = &on_run_begins;
  game.hooks.frame_input = &on_frame_input;
  game.hooks.frame_done = &on_frame_done;
  game.hooks.updates_per_frame = &on_updates_per_frame;
}

Shelf replay_on_shelf(Game& game, int episode) {
  ReplayDeck& d = deck(game);
  // Refusing during playback keeps the tape being read from being replaced under the reader.
  if (d.playing || !episode_ok(episode)) return Shelf::kNone;
  return look_at_file(game, episode, d.watched);
}

void forget_kept_replays(Game& game) {
  if (game.replay_deck == nullptr) return;
  // With `known` false, on_run_begins reads the file again; with `playable` false, watch_replay
  // refuses until then.
  for (KeptReplay& k : game.replay_deck->kept) k = {};
}

bool watch_replay(Game& game, int episode) {
  ReplayDeck& d = deck(game);
  GlobalState& s = game.state;
  // `playable` alone is not enough, as `watched` holds a single replay. After looking at episode 1
  // and then 2, both may be playable but only 2 is loaded; on_run_begins also marks an episode
  // playable without loading `watched`.
  if (d.playing || !episode_ok(episode) || episode != s.lvl || !d.kept[size_t(episode)].playable ||
      d.watched.episode != episode || d.watched.version != kPlayVersion)
    return false;
  // These five values are captured before apply_deps changes the global state, and finish_replay
  // puts the same five back.
  d.state_before = s;
  d.random_before = game.random().state();
  d.objective_random_before = game.objective_random.state();
  d.kind_before = game.run_kind;
  d.start_before = game.run_start;
  apply_deps(d.watched.deps, s);
  s.mobile = d.watched.deps.mobile;
  d.playing = true;
  // `started` stays false until the run begins, so the frame hooks leave the player's input alone
  // until then.
  d.started = d.leaving = d.fast = d.reached_end = false;
  d.frames_played = 0;
  game.next_run = {RunKind::Replay, d.watched.start};
  if (change_room(game, kRunScreen)) return true;
  // The room change failed, so the captured state goes back and `playing` is cleared.
  finish_replay(game);
  return false;
}

bool watching_replay(const Game& game) {
  return game.replay_deck != nullptr && game.replay_deck->playing;
}

void book_replay(Game& game, const objLevel& run) {
  ReplayDeck& d = deck(game);
  // The frame count is filled in by each branch: frames played for a replay, the tape's length for
  // a taped run.
  const ReplayResult result{run.distance, run.points, run.kills, 0};
  if (game.run_kind == RunKind::Replay) {
    if (!d.playing) return;
    d.reached = result;
    d.reached.frames = d.frames_played;
    d.reached_end = true;
    return;
  }
  if (!d.taping) return;
  // Stops on_frame_input from adding frames and makes a second booking of the same run do nothing.
  d.taping = false;
  Replay& r = d.taped;
  r.result = result;
  r.result.frames = r.tape.frames();
  // The best score is kept; a tie keeps the older. A replay this version cannot play gives way.
  KeptReplay& k = d.kept[size_t(r.episode)];
  // With 500 kept, a new 500 stops here and 501 goes on to be written.
  if (k.exists && k.playable && r.result.score <= k.score) return;
  if (!game.has_platform()) return;
  d.text.clear();
  append_replay_text(r, d.text);
  // The entry changes only if the write succeeds; after a failure the next run is still weighed
  // against the old score.
  if (game.platform().storage().write(replay_file_name(r.episode), d.text)) {
    k.known = k.exists = k.playable = true;
    k.score = r.result.score;
  }
}

std::string finish_replay(Game& game) {
  ReplayDeck* dp = game.replay_deck.get();
  if (dp == nullptr || !dp->playing) return {};
  ReplayDeck& d = *dp;
  // Stopped before the state is restored, since that replaces the handle in state.music.
  game.mixer().stop(game.state.music);
  game.state = d.state_before;
  game.random().set_state(d.random_before);
  game.objective_random.set_state(d.objective_random_before);
  game.run_kind = d.kind_before;
  game.run_start = d.start_before;
  game.next_run = {};
  d.playing = d.started = d.fast = false;
  const ReplayResult& want = d.watched.result;
  // A replay that was left, or ended without being booked, has no result to compare.
  if (d.leaving || !d.reached_end) {
    std::fprintf(stderr, "glacimo: replay of episode %d left after %llu frames\n",
                 d.watched.episode, static_cast<unsigned long long>(d.frames_played));
    return {};
  }
  const bool same = same_result(d.reached, want);
  std::fprintf(stderr,
               "glacimo: replay of episode %d ended: depth %.0f score %.0f kills %.0f; "
               "recorded: depth %.0f score %.0f kills %.0f; %s\n",
               d.watched.episode, d.reached.depth, d.reached.score, d.reached.kills, want.depth,
               want.score, want.kills, same ? "the same" : "DIFFERENT");
  if (same) return {};
  return "This replay ended at " + describe(d.reached) + ", but the run it recorded reached " +
         describe(want) + ". The game has changed since it was recorded.";
}

void draw_replay_mark(Game& game, Canvas& canvas, double left, double top) {
  const ReplayDeck* d = game.replay_deck.get();
  if (d == nullptr || !d->playing) return;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(game.state.buttonFont);
  canvas.set_halign(HAlign::Left);
  // `fast` holds the answer of the latest on_updates_per_frame call.
  draw_text_outlined(canvas, left + kMarkX, top + kMarkBelow, d->fast ? "REPLAY >>" : "REPLAY",
                     kBlack, kMarkColour);
  canvas.set_font(previous);
}

}  // namespace glacimo
