// Under X the window manager sizes a full-screen window; the game asks it, through the root
// window's properties, whether it is there and knows the full-screen state.
#include "platform/sdl/sdl_window_manager.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

namespace glacimo {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(GLACIMO_X11)

namespace {

bool x_error = false;
int note_x_error(Display*, XErrorEvent*) {
  x_error = true;
  return 0;
}

// A window property's 32-bit items (windows or atoms), freed with XFree; nullptr when unset.
unsigned long* property(Display* d, Window w, Atom name, Atom type, unsigned long& count) {
  Atom got_type = None;
  int format = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  count = 0;
  if (XGetWindowProperty(d, w, name, 0, 1024, False, type, &got_type, &format, &count, &after,
                         &data) != Success)
    return nullptr;
  if (data != nullptr && (got_type != type || format != 32 || count == 0)) {
    XFree(data);
    return nullptr;
  }
  return reinterpret_cast<unsigned long*>(data);
}

// True while a window manager runs: the root window names its check window, which names
// itself (one that has quit leaves the root naming a window that is gone).
bool window_manager_running(Display* d, Window root, Atom check) {
  unsigned long n = 0;
  unsigned long* on_root = property(d, root, check, XA_WINDOW, n);
  if (on_root == nullptr) return false;
  const Window wm = Window(on_root[0]);
  XFree(on_root);
  unsigned long* on_wm = property(d, wm, check, XA_WINDOW, n);
  if (on_wm == nullptr) return false;
  const bool same = Window(on_wm[0]) == wm;
  XFree(on_wm);
  return same;
}

}  // namespace

bool window_manager_does_fullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* d = info.info.x11.display;
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", True);
  const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
  if (check == None || supported == None || fullscreen == None) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(d, info.info.x11.window, &attributes) == 0) return true;
  const Window root = attributes.root;

  // A window that has just gone makes the server answer with an error, which Xlib's own
  // handler would end the program for.
  XSync(d, False);
  x_error = false;
  auto* previous = XSetErrorHandler(note_x_error);
  bool does = window_manager_running(d, root, check);
  if (does) {
    unsigned long n = 0;
    unsigned long* atoms = property(d, root, supported, XA_ATOM, n);
    does = false;
    for (unsigned long i = 0; atoms != nullptr && i < n; ++i) does = does || atoms[i] == fullscreen;
    if (atoms != nullptr) XFree(atoms);
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  return does && !x_error;
}

#else

bool window_manager_does_fullscreen(SDL_Window*) { return true; }

#endif

}  // namespace glacimo
