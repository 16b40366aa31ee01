// The desktop backend: SDL's window, its surface or a renderer, audio device and events behind the
// Platform interface, and the frame loop that drives the engine at 60 steps a second.
#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/desktop/desktop_files.hpp"
#include "platform/desktop/desktop_loop.hpp"
#include "platform/desktop/desktop_share.hpp"
#include "platform/desktop/open_url.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/sdl_window_manager.hpp"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace glacimo {

namespace {

constexpr SDL_Color kBorder{20, 16, 24, 255};
constexpr int kAudioFrames = 1024;

std::string pref_folder() {
  char* p = SDL_GetPrefPath("", "glacimo");
  if (p == nullptr) {
    // The folder the game was started in, named as it really is.
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::absolute("glacimo-data", ec);
    const std::string folder = ec ? std::string("glacimo-data") : here.string();
    std::fprintf(stderr, "glacimo: no preference folder (%s); saving in %s\n", SDL_GetError(),
                 folder.c_str());
    return folder;
  }
  std::string folder = p;
  SDL_free(p);
  return folder;
}

class SdlClock : public LoopClock {
 public:
  std::uint64_t now() override { return SDL_GetPerformanceCounter(); }
  std::uint64_t ticks_per_second() const override { return SDL_GetPerformanceFrequency(); }
  void sleep(std::uint64_t ticks) override {
    // SDL_Delay sleeps whole milliseconds and may oversleep, so it sleeps the whole ones and
    // leaves the rest to the next frame's check.
    const std::uint64_t ms = ticks * 1000 / ticks_per_second();
    if (ms > 0) SDL_Delay(Uint32(std::min<std::uint64_t>(ms, 1000)));
  }
};

}  // namespace

struct SdlPlatform::Impl {
  SdlOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texture_w = 0, texture_h = 0;
  // Without a renderer the frame goes to the window's own surface: the picture is drawn in
  // software anyway, and no graphics driver is started for the one scaled copy.
  bool on_surface = false;
  SDL_Surface* frame_surface = nullptr;  // the frame's pixels as SDL sees them, not owned
  int view_size_w = 0, view_size_h = 0;  // the game's view, from the options
  int view_w = 0, view_h = 0;            // the last presented frame's size
  Letterbox box;
  bool vsync = false;
  bool fullscreen = false;
  bool covering_screen = false;  // full screen made by the game, where no window manager can
  SDL_Rect windowed{};           // the window's place and size before full screen
  bool quit = false;
  bool focus_lost = false;
  std::vector<std::string> dropped;  // paths of files dropped on the window, oldest first
  SdlInput input;

  SDL_AudioDeviceID audio = 0;
  bool audio_tried = false;
  AudioSource* mixer = nullptr;  // read by the audio thread under SDL's device lock

  std::unique_ptr<FolderStorage> storage;

  ~Impl() {
    if (audio != 0) SDL_CloseAudioDevice(audio);
    if (frame_surface != nullptr) SDL_FreeSurface(frame_surface);
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  // A renderer when one is asked for by name (SDL_RENDER_DRIVER=opengl, for vsync on a
  // graphics card); otherwise the window's surface. Starting OpenGL took most of start-up and
  // a third of the game's memory on machines that draw it in software.
  void create_presenter() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver == nullptr || *driver == '\0') {
      // SDL would back the surface with a renderer of its own; the system's shared-memory
      // images are what is wanted here.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      if (SDL_GetWindowSurface(window) != nullptr) {
        on_surface = true;
        return;
      }
      std::fprintf(stderr, "glacimo: no window surface (%s), trying a renderer\n", SDL_GetError());
    }
    create_renderer();
    if (!ensure_texture(view_size_w, view_size_h))
      throw SdlError(std::string("no texture: ") + SDL_GetError());
  }

  // Shows the frame scaled by the letterbox on the window's surface, the border around it.
  void present_on_surface(const Image& frame) {
    SDL_Surface* win = SDL_GetWindowSurface(window);  // anew after a resize
    if (win == nullptr) return;
    if (frame_surface == nullptr || frame_surface->pixels != frame.data() ||
        frame_surface->w != frame.width() || frame_surface->h != frame.height()) {
      if (frame_surface != nullptr) SDL_FreeSurface(frame_surface);
      frame_surface = SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<Pixel*>(frame.data()), frame.width(), frame.height(), 32,
          frame.width() * int(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32);
      if (frame_surface == nullptr) return;
      SDL_SetSurfaceBlendMode(frame_surface, SDL_BLENDMODE_NONE);  // the frame is opaque
    }
    SDL_FillRect(win, nullptr, SDL_MapRGB(win->format, kBorder.r, kBorder.g, kBorder.b));
    SDL_Rect dst{box.x, box.y, box.width, box.height};
    SDL_BlitScaled(frame_surface, nullptr, win, &dst);  // nearest neighbour
    SDL_UpdateWindowSurface(window);
  }

  void create_renderer() {
    const Uint32 tries[] = {
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
        SDL_RENDERER_PRESENTVSYNC,
        SDL_RENDERER_ACCELERATED,
        SDL_RENDERER_SOFTWARE,
    };
    for (Uint32 flags : tries) {
      if (!options.vsync && (flags & SDL_RENDERER_PRESENTVSYNC)) continue;
      renderer = SDL_CreateRenderer(window, -1, flags);
      if (renderer != nullptr) break;
    }
    if (renderer == nullptr) throw SdlError(std::string("no renderer: ") + SDL_GetError());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
      vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }

  bool ensure_texture(int w, int h) {
    if (texture != nullptr && texture_w == w && texture_h == h) return true;
    if (texture != nullptr) SDL_DestroyTexture(texture);
    // RGBA32 is the byte order R, G, B, A in memory on every machine, as Image stores it.
    texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture == nullptr) return false;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);  // the frame is opaque
    texture_w = w;
    texture_h = h;
    return true;
  }

  // The picture's place for the window as it is now, also told to the input.
  void update_geometry() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    if (on_surface) {
      SDL_Surface* win = SDL_GetWindowSurface(window);
      if (win != nullptr) dw = win->w, dh = win->h;
      if (win == nullptr) SDL_GetWindowSize(window, &dw, &dh);
    } else if (SDL_GetRendererOutputSize(renderer, &dw, &dh) != 0) {
      SDL_GetWindowSize(window, &dw, &dh);
    }
    SDL_GetWindowSize(window, &ww, &wh);
    box = fit_letterbox(dw, dh, view_w, view_h);
    input.set_geometry(box, ww, wh, dw, dh);
  }

  // A window manager that frames the window but does not tell SDL the frame's size (twm)
  // places the frame where the window was asked to go: the window lands lower by the title
  // bar, and lower again after every toggle. One more move by the difference puts it there.
  void move_window(int x, int y) {
    SDL_SetWindowPosition(window, x, y);
    int got_x = x, got_y = y;
    SDL_GetWindowPosition(window, &got_x, &got_y);
    if (got_x != x || got_y != y) SDL_SetWindowPosition(window, 2 * x - got_x, 2 * y - got_y);
  }

  void toggle_fullscreen() { set_fullscreen(!fullscreen); }
  void set_fullscreen(bool on) {
    if (on == fullscreen) return;
    if (on) {
      SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
      SDL_GetWindowSize(window, &windowed.w, &windowed.h);
      if (window_manager_does_fullscreen(window)) {
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
      } else {
        // SDL would take the screen's size for the window's while nothing resizes it, so the
        // game covers the screen itself, borderless.
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) != 0)
          return;
        SDL_SetWindowBordered(window, SDL_FALSE);
        move_window(screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
        covering_screen = true;
      }
    } else if (covering_screen) {
      SDL_SetWindowBordered(window, SDL_TRUE);
      SDL_SetWindowSize(window, windowed.w, windowed.h);
      move_window(windowed.x, windowed.y);
      covering_screen = false;
    } else {
      if (SDL_SetWindowFullscreen(window, 0) != 0) return;
      // SDL still gives the screen's size when the window manager has not sized the window
      // back yet (or nothing does, as on SDL's dummy display); asking for the old size makes
      // SDL read the window's real one, and the picture is placed for that.
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      if (w != windowed.w || h != windowed.h) SDL_SetWindowSize(window, windowed.w, windowed.h);
    }
    fullscreen = on;
  }

  // The window's own keys; true when the event was one of them.
  bool window_key(const SDL_KeyboardEvent& k) {
    const SDL_Keycode code = k.keysym.sym;
    const bool alt_enter =
        (code == SDLK_RETURN || code == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT) != 0;
    if (code != SDLK_F11 && !alt_enter) return false;
    if (k.type == SDL_KEYDOWN && k.repeat == 0) toggle_fullscreen();
    return true;
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        return;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          focus_lost = true;
          input.release_all();
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          update_geometry();
        }
        return;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (window_key(e.key)) return;
        break;
      case SDL_DROPFILE:
        if (e.drop.file != nullptr) {
          dropped.emplace_back(e.drop.file);
          SDL_free(e.drop.file);
        }
        return;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The graphics device lost its textures; the next present makes the frame's anew.
        if (texture != nullptr) SDL_DestroyTexture(texture);
        texture = nullptr;
        return;
      default:
        break;
    }
    input.handle(e);
  }

  static void audio_callback(void* self, Uint8* stream, int bytes) {
    auto* impl = static_cast<Impl*>(self);
    if (impl->mixer != nullptr) {
      impl->mixer->mix(reinterpret_cast<float*>(stream), bytes / int(sizeof(float)));
    } else {
      std::memset(stream, 0, size_t(bytes));
    }
  }

  void open_audio() {
    audio_tried = true;
    if (!options.audio) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "glacimo: no audio (%s); playing silently\n", SDL_GetError());
      return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kAudioFrames;
    want.callback = &Impl::audio_callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the device wants, so the mixer always
    // fills mono floats at 44.1 kHz.
    audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio == 0)
      std::fprintf(stderr, "glacimo: no audio device (%s); playing silently\n", SDL_GetError());
  }

  void set_mixer(AudioSource* m) {
    if (audio == 0) {
      mixer = m;
      return;
    }
    SDL_LockAudioDevice(audio);
    mixer = m;
    SDL_UnlockAudioDevice(audio);
  }
};

SdlPlatform::SdlPlatform(const SdlOptions& options) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.options = options;
  s.view_size_w = s.view_w = std::max(1, options.view_width);
  s.view_size_h = s.view_h = std::max(1, options.view_height);
  // The screen saver may run unless a run asks to keep the screen on.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Touches are read as fingers; SDL's extra mouse clicks for them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw SdlError(std::string("SDL could not start: ") + SDL_GetError());
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);  // a progress file dropped on the window imports
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "glacimo: no game controllers (%s)\n", SDL_GetError());

  // The starting size, shrunk by whole steps to fit a small screen.
  int scale = std::max(1, options.window_scale);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    while (scale > 1 && (s.view_size_w * scale > usable.w || s.view_size_h * scale > usable.h))
      --scale;
  }
  s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              s.view_size_w * scale, s.view_size_h * scale,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (s.window == nullptr) throw SdlError(std::string("no window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(s.window, s.view_size_w, s.view_size_h);
  s.create_presenter();
  s.update_geometry();

  s.storage = std::make_unique<FolderStorage>(
      options.storage_folder.empty() ? pref_folder() : options.storage_folder);
}

SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::poll(InputState& input) {
  Impl& s = *impl_;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) s.handle(e);
  s.input.emit(input);
  return !s.quit;
}

void SdlPlatform::present(const Image& frame) {
  Impl& s = *impl_;
  if (frame.empty()) return;
  s.view_w = frame.width();
  s.view_h = frame.height();
  s.update_geometry();  // cheap, and follows a move to a screen of another pixel density
  if (s.on_surface) {
    s.present_on_surface(frame);
  } else {
    SDL_SetRenderDrawColor(s.renderer, kBorder.r, kBorder.g, kBorder.b, kBorder.a);
    SDL_RenderClear(s.renderer);
    if (s.ensure_texture(frame.width(), frame.height())) {
      SDL_UpdateTexture(s.texture, nullptr, frame.data(), frame.width() * int(sizeof(Pixel)));
      const SDL_Rect dst{s.box.x, s.box.y, s.box.width, s.box.height};
      SDL_RenderCopy(s.renderer, s.texture, nullptr, &dst);
    }
    SDL_RenderPresent(s.renderer);
  }
  if (s.options.time_first_frame_from) {
    const std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - *s.options.time_first_frame_from;
    std::fprintf(stderr, "glacimo: first frame shown %.1f ms after start\n", took.count());
    s.options.time_first_frame_from.reset();
  }
}

void SdlPlatform::attach_mixer(AudioSource& mixer) {
  Impl& s = *impl_;
  if (!s.audio_tried) s.open_audio();
  s.set_mixer(&mixer);
  if (s.audio != 0) SDL_PauseAudioDevice(s.audio, 0);
}

void SdlPlatform::detach_mixer() { impl_->set_mixer(nullptr); }

Storage& SdlPlatform::storage() { return *impl_->storage; }

DeviceInfo SdlPlatform::device() const {
  DeviceInfo d;
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE) || defined(__TIZEN__)
  d.mobile = true;
#endif
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&t, &local) != nullptr) d.month = local.tm_mon + 1;
  return d;
}

std::uint64_t SdlPlatform::clock_seed() const {
  // Wall clock and the performance counter, mixed (splitmix64's finaliser).
  std::uint64_t z =
      std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
      (SDL_GetPerformanceCounter() << 21);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

void SdlPlatform::set_fullscreen(bool on) { impl_->set_fullscreen(on); }
bool SdlPlatform::fullscreen() const { return impl_->fullscreen; }

void SdlPlatform::keep_screen_on(bool on) {
  if (on) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

bool SdlPlatform::open_url(const std::string& url) { return open_url_on_desktop(url); }

ShareResult SdlPlatform::share(const std::string&, const std::string& text,
                               const std::string& image_name) {
  const bool there = !image_name.empty() && storage().exists(image_name);
  const std::string image = there ? storage().path(image_name) : "";
  const bool stats = image_name == "stats.png";
  return share_on_desktop(text, image, image.empty() ? "" : pictures_folder(),
                          stats ? "glacimo-stats" : "glacimo-score", [](const std::string& t) {
                            return SDL_SetClipboardText(t.c_str()) == 0;
                          });
}

ShareResult SdlPlatform::save_outside_file(std::string_view stem, std::string_view contents) {
  return save_to_documents(stem, contents);
}

std::string SdlPlatform::newest_outside_file(std::string_view pattern) const {
  return newest_in_documents_or_downloads(pattern);
}

OutsideFile SdlPlatform::read_outside_file(const std::string& path, std::size_t max_bytes) const {
  return read_file_at(path, max_bytes);
}

bool SdlPlatform::has_incoming_file() const { return !impl_->dropped.empty(); }

std::optional<OutsideFile> SdlPlatform::take_incoming_file(std::size_t max_bytes) {
  std::vector<std::string>& dropped = impl_->dropped;
  if (dropped.empty()) return std::nullopt;
  const std::string path = std::move(dropped.front());
  dropped.erase(dropped.begin());
  return read_file_at(path, max_bytes);
}

void SdlPlatform::set_icon(const Image& icon) {
  if (icon.empty()) return;
  // SDL only reads the pixels; the icon is copied into the window.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Pixel*>(icon.data()), icon.width(), icon.height(), 32,
      icon.width() * int(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(impl_->window, surface);
  SDL_FreeSurface(surface);
}

bool SdlPlatform::take_focus_lost() { return std::exchange(impl_->focus_lost, false); }

bool SdlPlatform::audio_open() const { return impl_->audio != 0; }
bool SdlPlatform::vsync() const { return impl_->vsync; }

int SdlPlatform::refresh_rate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(impl_->window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

Letterbox SdlPlatform::letterbox() const { return impl_->box; }
SDL_Window* SdlPlatform::sdl_window() const { return impl_->window; }

int SdlPlatform::run(SteppedGame& game) {
  SdlClock clock;
  run_desktop_loop(game, *this, clock, {vsync(), refresh_rate(), 5});
  detach_mixer();
  return 0;
}

}  // namespace glacimo
