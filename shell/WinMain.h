#pragma once

#include <cstdint>
#include <functional>

#include "platform/Window.h"

struct CommandLine;
class Session;
struct Tape;

// Called after every frame of the loop, with the game as it stands (tools and tests that look at the
// frames shown).
using FrameWatch = std::function<void(const Session& session)>;

// The program: start-up, the loop that steps the game frame by frame, and shutdown. The settings file is
// read after the first log line, and the command line wins over it.
int WinMain(const CommandLine& commandLine, const FrameWatch& watch = {});
// ... recording the run to, or playing it back from, the tape.
int WinMain(const CommandLine& commandLine, const FrameWatch& watch, const Tape& tape);
int WinMain();
