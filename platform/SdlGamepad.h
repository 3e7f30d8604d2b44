#pragma once

union SDL_Event;

namespace platform {

// The pads' part of starting and stopping the window system and of its events.
void StartPads();
void StopPads();
void HandlePadEvent(const SDL_Event& event);

}  // namespace platform
