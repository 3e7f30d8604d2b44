#pragma once

struct SDL_Window;

namespace platform {

class Window;

// The window system's own window behind a game window, for the display device.
SDL_Window* SdlWindowOf(const Window* window);

}  // namespace platform
