// What the desktop's window manager does for the game's window.
#pragma once

struct SDL_Window;

namespace glacimo {

// False when no window manager would carry out a full-screen request: under X without a
// window manager, or with one that has no full-screen state (e.g. twm). True everywhere else.
bool window_manager_does_fullscreen(SDL_Window* window);

}  // namespace glacimo
