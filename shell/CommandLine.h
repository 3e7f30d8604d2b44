#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "shell/Settings.h"
#include "shell/WinMain.h"

struct CommandLine {
    enum Action { Play, Help, Version, WriteSettings, Error };
    Action action = Play;
    std::string error;  // what is wrong, when the action is Error
    bool window = false;
    bool fullscreen = false;
    bool mute = false;
    bool guide = false;
    std::string map;
    std::string record;   // --record: the file every game of the run is recorded to
    std::string replay;   // --replay: the recording played instead of a game
    bool verify = false;  // with --replay: replayed without a window, each frame checked
};

// The options after the program's name. The first bad one makes the action Error, and so do options
// that do not go together (--verify without --replay, --record or --map with --replay); otherwise
// --help wins over --version, and that over --write-settings.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The command line wins over the settings file; --fullscreen wins over --window.
void ApplyCommandLine(const CommandLine& commandLine, Settings& settings);

// The name of the map file in map/ that NAME stands for (NAME itself, or NAME.map), or empty.
std::string FindMapFile(const std::string& name);

std::string UsageText();

// The program as the command line asks for it: help, version and the settings file are answered on
// `out`; a bad command line or a missing map is told on `err` with exit code 2 before any window
// opens, and so, with exit code 1, is a program folder that cannot be found or a missing display.
// A recording to replay is read before anything else: a damaged or foreign one is told on `err` with
// exit code 2, and nothing else is read or written; with --verify it is then replayed without a
// window: exit code 0 when every frame went as recorded, 1 with the first that did not told on `err`.
// A file to record to is opened before the game begins, and one that cannot be is told with exit
// code 1. Otherwise the game plays (`watch` sees every frame) and its exit code is returned.
int RunKabloom(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               const FrameWatch& watch = {});
