#pragma once

#include <cstdint>

#include "platform/Window.h"

struct CommandLine;

// The program: start-up, the message loop that steps the game, and shutdown. The settings file is
// read after the first log line, and the command line wins over it.
int WinMain(const CommandLine& commandLine);
int WinMain();
int64_t WndProc(platform::Window* window, uint32_t message, uint64_t wParam, int64_t lParam);
