#pragma once

#include <cstdint>

#include "platform/Window.h"

// The program: start-up, the message loop that steps the game, and shutdown.
int WinMain();
int64_t WndProc(platform::Window* window, uint32_t message, uint64_t wParam, int64_t lParam);
