// The browser backend: html5.h's events as the game's keys and touch points, the frame put
// on the canvas, and the small pieces of page script (EM_JS) for what html5.h lacks.
#include "platform/web/web_platform.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string_view>
#include <utility>

#include "platform/desktop/fixed_step.hpp"
#include "platform/desktop/input_tracker.hpp"
#include "platform/desktop/letterbox.hpp"
#include "platform/desktop/open_url.hpp"
#include "platform/web/web_storage.hpp"

namespace glacimo {

namespace {

// The formatter would split JavaScript's === and !==: the page script keeps its own layout.
// clang-format off
// The page's script ----------------------------------------------------------------------

// The canvas and its drawing context, kept on Module; the canvas is opaque.
EM_JS(void, js_init_canvas, (), {
  var c = document.getElementById('canvas');
  Module.glacimoCanvas = c;
  Module.glacimoCtx = c.getContext('2d', {alpha : false});
  Module.glacimoImage = null;
});

// The frame goes to the canvas straight from the game's memory: the ImageData is a view of
// it, made again only when the frame moves or the memory grows. The page's CSS scales the
// view-sized canvas up, unsmoothed.
EM_JS(void, js_present, (const void* pixels, int w, int h), {
  var c = Module.glacimoCanvas;
  if (c.width != w || c.height != h) {
    c.width = w;
    c.height = h;
  }
  var img = Module.glacimoImage;
  if (!img || img.width != w || img.height != h || img.data.buffer !== HEAPU8.buffer ||
      img.data.byteOffset != pixels) {
    img = Module.glacimoImage =
        new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
  }
  Module.glacimoCtx.putImageData(img, 0, 0);
});

// The window in CSS pixels and the device pixels per CSS pixel.
EM_JS(void, js_viewport, (double* out), {
  HEAPF64[out >> 3] = window.innerWidth;
  HEAPF64[(out >> 3) + 1] = window.innerHeight;
  HEAPF64[(out >> 3) + 2] = window.devicePixelRatio || 1;
});

EM_JS(void, js_place_canvas, (double left, double top, double width, double height), {
  var s = Module.glacimoCanvas.style;
  s.left = left + 'px';
  s.top = top + 'px';
  s.width = width + 'px';
  s.height = height + 'px';
});

EM_JS(int, js_touch_device, (),
      { return (navigator.maxTouchPoints > 0 || 'ontouchstart' in window) ? 1 : 0; });

EM_JS(int, js_month, (), { return new Date().getMonth() + 1; });
EM_JS(double, js_now_ms, (), { return Date.now(); });
EM_JS(double, js_utc_day, (), { return Math.floor(Date.now() / 86400000); });

// The device's tilt along the screen's x axis as the game reads it: -1 (tipped fully left)
// .. 1, the sine of the angle, as an accelerometer would give it. The angle the page reports
// is turned to the screen's own axis when the phone is held sideways.
EM_JS(void, js_watch_tilt, (double* tilt), {
  window.addEventListener(
      'deviceorientation', function(e) {
        if (e.gamma === null || e.beta === null) return;
        var a = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
        var deg = e.gamma;
        if (a == 90)
          deg = e.beta;
        else if (a == -90 || a == 270)
          deg = -e.beta;
        else if (a == 180)
          deg = -e.gamma;
        HEAPF64[tilt >> 3] = Math.max(-1, Math.min(1, -Math.sin(deg * Math.PI / 180)));
      });
});

// What only a tap, a click or a key may start: the sound, the tilt's permission (iOS asks),
// full screen asked for while no tap was at hand, and persistent storage. Chrome counts
// touchend, mousedown, pointerup and keydown as the player's gesture; touchstart is not one.
EM_JS(void, js_install_gestures, (), {
  var g = Module.glacimoWeb = Module.glacimoWeb || {};
  g.wantFullscreen = false;
  g.asked = false;
  var onGesture = function() {
    if (g.startAudio) g.startAudio();
    if (!g.asked) {
      g.asked = true;
      var DOE = window.DeviceOrientationEvent;
      if (DOE && typeof DOE.requestPermission === 'function') {
        DOE.requestPermission().catch(function(){});
      }
      if (navigator.storage && navigator.storage.persist)
        navigator.storage.persist().catch(function(){});
    }
    if (g.wantFullscreen && !document.fullscreenElement) g.enterFullscreen();
  };
  g.enterFullscreen = function() {
    var el = document.documentElement;
    if (!el.requestFullscreen) return;
    try {
      var p = el.requestFullscreen({navigationUI : 'hide'});
      if (p && p.catch) p.catch(function(){});
    } catch (e) {
    }
  };
  [ 'touchend', 'mousedown', 'pointerup', 'keydown' ].forEach(
      function(type) { window.addEventListener(type, onGesture, true); });
});

EM_JS(void, js_set_fullscreen, (int on), {
  var g = Module.glacimoWeb;
  g.wantFullscreen = !!on;
  if (on) {
    if (!document.fullscreenElement) g.enterFullscreen();
  } else if (document.fullscreenElement && document.exitFullscreen) {
    document.exitFullscreen().catch(function(){});
  }
});

// The wake lock is let go by the browser whenever the page is hidden; it is asked for again
// when the page returns while the game still wants it.
EM_JS(void, js_keep_screen_on, (int on), {
  var g = Module.glacimoWeb;
  g.wantAwake = !!on;
  if (!g.awakeHooked) {
    g.awakeHooked = true;
    document.addEventListener(
        'visibilitychange', function() {
          if (document.visibilityState === 'visible' && g.wantAwake) g.takeWakeLock();
        });
    g.takeWakeLock = function() {
      if (!navigator.wakeLock || g.wakeLock) return;
      navigator.wakeLock.request('screen')
          .then(function(lock) {
            g.wakeLock = lock;
            lock.addEventListener(
                'release', function() { g.wakeLock = null; });
            if (!g.wantAwake) lock.release();
          })
          .catch(function(){});
    };
  }
  if (on)
    g.takeWakeLock();
  else if (g.wakeLock)
    g.wakeLock.release().catch(function(){});
});

// Sound: a ScriptProcessor pulling mono samples at 44.1 kHz from the game's mixer, made at
// the first gesture and suspended while the page is hidden.
EM_JS(void, js_install_audio, (int frames, int rate), {
  var g = Module.glacimoWeb;
  g.startAudio = function() {
    if (g.audio) {
      if (g.audio.state === 'suspended' && !document.hidden) g.audio.resume();
      return;
    }
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    var ctx;
    try {
      ctx = new AC({sampleRate : rate});
    } catch (e) {
      return;
    }
    var node = ctx.createScriptProcessor(frames, 0, 1);
    node.onaudioprocess = function(e) {
      var out = e.outputBuffer.getChannelData(0);
      var p = Module._glacimo_web_mix(out.length);
      if (p) {
        out.set(HEAPF32.subarray(p >> 2, (p >> 2) + out.length));
        g.pulls = (g.pulls || 0) + 1;  // buffers the mixer filled, for the page's tests
      } else {
        out.fill(0);
      }
    };
    node.connect(ctx.destination);
    g.audio = ctx;
    g.audioNode = node;
    ctx.resume();
  };
  document.addEventListener(
      'visibilitychange', function() {
        if (!g.audio) return;
        if (document.hidden)
          g.audio.suspend();
        else
          g.audio.resume();
      });
});

EM_JS(void, js_open_url, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener'); });

// Bits of what happened: 1 the share sheet opened, 2 the text went to the clipboard, 4 the
// picture is downloading. A share sheet that fails for another reason than the player
// closing it falls back to the clipboard and the download.
EM_JS(int, js_share, (const char* title_c, const char* text_c, const char* path_c), {
  var title = UTF8ToString(title_c), text = UTF8ToString(text_c), path = UTF8ToString(path_c);
  var file = null;
  if (path) {
    try {
      file = new File([FS.readFile(path)], path.split('/').pop(), {type : 'image/png'});
    } catch (e) {
      file = null;
    }
  }
  var fallback = function() {
    var done = 0;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function(){});
      done |= 2;
    } else {
      var area = document.createElement('textarea');
      area.value = text;
      document.body.appendChild(area);
      area.select();
      try {
        if (document.execCommand('copy')) done |= 2;
      } catch (e) {
      }
      document.body.removeChild(area);
    }
    if (file) {
      var a = document.createElement('a');
      a.href = URL.createObjectURL(file);
      a.download = file.name;
      document.body.appendChild(a);
      a.click();
      document.body.removeChild(a);
      setTimeout(
          function() { URL.revokeObjectURL(a.href); }, 10000);
      done |= 4;
    }
    return done;
  };
  var data = {title : title, text : text};
  if (file) data.files = [file];
  if (navigator.share && navigator.canShare && navigator.canShare(data)) {
    navigator.share(data).catch(function(e) {
      if (!e || e.name !== 'AbortError') fallback();
    });
    return 1;
  }
  return fallback();
});

EM_JS(void, js_game_ended, (), {
  if (Module.glacimoEnded) Module.glacimoEnded();
});
// clang-format on

// Input tables --------------------------------------------------------------------------

struct KeyBinding {
  std::string_view code;  // KeyboardEvent.code: the key's place, whatever the layout
  Key key;
};
constexpr KeyBinding kKeyboard[] = {
    {"ArrowLeft", Key::Left},    {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},    {"Space", Key::Space},      {"Enter", Key::Enter},
    {"NumpadEnter", Key::Enter}, {"Backspace", Key::Back},   {"Escape", Key::Back},
    {"Digit1", Key::Digit1},     {"Digit2", Key::Digit2},    {"Digit3", Key::Digit3},
    {"Digit4", Key::Digit4},
};
static_assert(std::size(kKeyboard) <= size_t(KeyTracker::kMaxSources));

constexpr std::uint64_t kMousePointer = ~std::uint64_t(0);
// A tap makes the browser send mouse events too, after the touch's own; they are dropped for
// this long after any touch so that one tap is one press.
constexpr double kMouseAfterTouchMs = 800;
constexpr int kAudioFrames = 1024;
constexpr int kMaxCatchUp = 5;  // steps at most per animation frame, as on the desktop
constexpr std::uint64_t kTicksPerSecond = 1000000;  // the loop counts microseconds

AudioSource* g_mixer = nullptr;
std::array<float, 8192> g_audio{};

}  // namespace

// The audio callback's pull, called from the page's ScriptProcessor.
extern "C" EMSCRIPTEN_KEEPALIVE float* glacimo_web_mix(int frames) {
  if (g_mixer == nullptr || frames <= 0 || frames > int(g_audio.size())) return nullptr;
  g_mixer->mix(g_audio.data(), frames);
  return g_audio.data();
}

struct WebPlatform::Impl {
  int view_w = 180, view_h = 320;
  Letterbox box;
  double dpr = 1;
  KeyTracker keys;
  TouchTracker touches;
  double wheel = 0;
  double tilt = 0;  // written by the page's deviceorientation listener
  double last_touch_ms = -1e9;
  bool focus_lost = false;
  WebStorage storage;

  SteppedGame* game = nullptr;
  FixedStep fixed{kTicksPerSecond, 60, kMaxCatchUp, kTicksPerSecond / (60 * 64)};
  bool started = false;
  double last_ms = 0;
  InputState carried;
  bool carry = false;

  void relayout() {
    double v[3] = {0, 0, 1};
    js_viewport(v);
    dpr = v[2] > 0 ? v[2] : 1;
    const int dw = std::max(1, int(std::floor(v[0] * dpr)));
    const int dh = std::max(1, int(std::floor(v[1] * dpr)));
    box = fit_letterbox(dw, dh, view_w, view_h);
    js_place_canvas(box.x / dpr, box.y / dpr, box.width / dpr, box.height / dpr);
  }
  double view_x(double client_x) const { return box.view_x(client_x * dpr); }
  double view_y(double client_y) const { return box.view_y(client_y * dpr); }

  void lose_focus() {
    focus_lost = true;
    for (int i = 0; i < int(std::size(kKeyboard)); ++i) keys.set(kKeyboard[i].key, i, false);
    touches.release_all();
    request_save_sync();
  }

  // One animation frame: the due steps, then the picture. False once the game has ended.
  bool frame(double now_ms) {
    SteppedGame& g = *game;
    InputState& in = g.input();
    if (!started) {
      started = true;
      last_ms = now_ms;
    }
    emit(in);
    if (carry) merge_edges(in, carried);
    const double elapsed = std::max(0.0, now_ms - last_ms);
    last_ms = now_ms;
    if (g.steps_per_second() != fixed.rate()) fixed.set_rate(g.steps_per_second());  // game speed
    const int steps = fixed.advance(std::uint64_t(elapsed * 1000));
    for (int i = 0; i < steps && !g.game_ended(); ++i) {
      if (i == 1) clear_edges(in);
      g.step_frame();
    }
    carry = steps == 0;
    if (carry) carried = in;
    if (g.game_ended()) return false;
    present(g.frame_picture());
    return true;
  }

  void emit(InputState& in) {
    keys.emit(in);
    touches.emit(in);
    in.wheel = std::exchange(wheel, 0);
    in.tilt = tilt;
  }

  void present(const Image& frame) {
    if (frame.empty()) return;
    if (frame.width() != view_w || frame.height() != view_h) {
      view_w = frame.width();
      view_h = frame.height();
      relayout();
    }
    js_present(frame.data(), frame.width(), frame.height());
  }

  // html5.h's callbacks; true keeps the browser's own handling (scrolling, zoom) away.
  static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto& s = *static_cast<Impl*>(self);
    for (int i = 0; i < int(std::size(kKeyboard)); ++i) {
      if (kKeyboard[i].code != e->code) continue;
      if (!e->repeat) s.keys.set(kKeyboard[i].key, i, type == EMSCRIPTEN_EVENT_KEYDOWN);
      return EM_TRUE;
    }
    return EM_FALSE;  // the browser keeps its own keys (reload, developer tools)
  }

  static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& s = *static_cast<Impl*>(self);
    if (emscripten_get_now() - s.last_touch_ms < kMouseAfterTouchMs) return EM_TRUE;
    const double x = s.view_x(double(e->clientX)), y = s.view_y(double(e->clientY));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      s.touches.move(kMousePointer, x, y);
      return EM_FALSE;
    }
    if (e->button != 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      s.touches.down(kMousePointer, x, y);
    } else {
      s.touches.up(kMousePointer, x, y);
    }
    return EM_TRUE;
  }

  static EM_BOOL on_wheel(int, const EmscriptenWheelEvent* e, void* self) {
    auto& s = *static_cast<Impl*>(self);
    // A notch is about 100 pixels or 3 lines; the wheel rolled away scrolls back up.
    const double per_notch = e->deltaMode == DOM_DELTA_PIXEL  ? 100
                             : e->deltaMode == DOM_DELTA_LINE ? 3
                                                              : 1;
    s.wheel -= e->deltaY / per_notch;
    return EM_TRUE;
  }

  static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& s = *static_cast<Impl*>(self);
    s.last_touch_ms = emscripten_get_now();
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const std::uint64_t id = std::uint64_t(std::uint32_t(t.identifier));
      const double x = s.view_x(double(t.clientX)), y = s.view_y(double(t.clientY));
      switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
          s.touches.down(id, x, y);
          break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
          s.touches.move(id, x, y);
          break;
        default:
          s.touches.up(id, x, y);
          break;
      }
    }
    return EM_TRUE;
  }

  static EM_BOOL on_resize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<Impl*>(self)->relayout();
    return EM_FALSE;
  }

  static EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    if (e->hidden) static_cast<Impl*>(self)->lose_focus();
    return EM_FALSE;
  }

  static EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<Impl*>(self)->lose_focus();
    return EM_FALSE;
  }

  static EM_BOOL on_animation_frame(double now_ms, void* self) {
    auto& s = *static_cast<Impl*>(self);
    if (s.frame(now_ms)) return EM_TRUE;
    request_save_sync();
    js_game_ended();
    return EM_FALSE;
  }
};

WebPlatform::WebPlatform(int view_width, int view_height) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.view_w = std::max(1, view_width);
  s.view_h = std::max(1, view_height);
  js_init_canvas();
  js_install_gestures();
  js_install_audio(kAudioFrames, kSampleRate);
  js_watch_tilt(&s.tilt);
  s.relayout();

  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  const char* doc = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  emscripten_set_keydown_callback(win, &s, true, &Impl::on_key);
  emscripten_set_keyup_callback(win, &s, true, &Impl::on_key);
  emscripten_set_mousedown_callback(doc, &s, true, &Impl::on_mouse);
  emscripten_set_mouseup_callback(doc, &s, true, &Impl::on_mouse);
  emscripten_set_mousemove_callback(doc, &s, true, &Impl::on_mouse);
  emscripten_set_wheel_callback(doc, &s, true, &Impl::on_wheel);
  emscripten_set_touchstart_callback(doc, &s, true, &Impl::on_touch);
  emscripten_set_touchmove_callback(doc, &s, true, &Impl::on_touch);
  emscripten_set_touchend_callback(doc, &s, true, &Impl::on_touch);
  emscripten_set_touchcancel_callback(doc, &s, true, &Impl::on_touch);
  emscripten_set_resize_callback(win, &s, false, &Impl::on_resize);
  emscripten_set_visibilitychange_callback(&s, false, &Impl::on_visibility);
  emscripten_set_blur_callback(win, &s, false, &Impl::on_blur);
}

WebPlatform::~WebPlatform() { g_mixer = nullptr; }

bool WebPlatform::poll(InputState& input) {
  impl_->emit(input);
  return true;  // a page is never closed from inside: the tab just goes
}

void WebPlatform::present(const Image& frame) { impl_->present(frame); }

void WebPlatform::attach_mixer(AudioSource& mixer) { g_mixer = &mixer; }

Storage& WebPlatform::storage() { return impl_->storage; }

DeviceInfo WebPlatform::device() const {
  DeviceInfo d;
  d.mobile = js_touch_device() != 0;
  d.month = std::clamp(js_month(), 1, 12);
  return d;
}

std::int64_t WebPlatform::utc_day() const { return std::int64_t(js_utc_day()); }

std::uint64_t WebPlatform::clock_seed() const {
  // The wall clock and the page's fine clock, mixed (splitmix64's finaliser).
  std::uint64_t z = std::uint64_t(js_now_ms()) ^ (std::uint64_t(emscripten_get_now() * 1000) << 21);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

bool WebPlatform::take_focus_lost() { return std::exchange(impl_->focus_lost, false); }

void WebPlatform::set_fullscreen(bool on) { js_set_fullscreen(on ? 1 : 0); }

void WebPlatform::keep_screen_on(bool on) { js_keep_screen_on(on ? 1 : 0); }

bool WebPlatform::open_url(const std::string& url) {
  if (!openable_url(url)) return false;
  js_open_url(url.c_str());
  return true;
}

ShareResult WebPlatform::share(const std::string& title, const std::string& text,
                               const std::string& image_name) {
  const bool there = !image_name.empty() && storage().exists(image_name);
  const std::string path = there ? storage().path(image_name) : "";
  const int done = js_share(title.c_str(), text.c_str(), path.c_str());
  ShareResult r;
  r.ok = (done & 3) != 0;
  if (done & 1) return r;  // the share sheet speaks for itself
  r.message = (done & 2) ? "The text is copied to the clipboard." : "The text could not be copied.";
  if (done & 4) r.message += " The picture is downloading.";
  return r;
}

void WebPlatform::run(SteppedGame& game) {
  impl_->game = &game;
  emscripten_request_animation_frame_loop(&Impl::on_animation_frame, impl_.get());
}

}  // namespace glacimo
