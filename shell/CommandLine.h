#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "net/Link.h"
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
    bool host = false;    // --host: a network game, waiting for the player who joins
    uint16_t port = net::kDefaultPort;  // --host PORT
    std::string join;     // --join HOST[:PORT]: the network game to join
    std::string code;     // --code: the join code the host shows
    std::optional<Opponent> opponent;   // --opponent: who plays green against one human
    std::optional<BomberLevel> level;   // --level: how well the bomber plays
    int match = -1;       // --match: the round wins of a match, 0 for single games; -1 when not given
};

// The options after the program's name. The first bad one makes the action Error, and so do options
// that do not go together (--verify without --replay, --record or --map with --replay, --host with
// --join, --join without --code, a network game with --record or --replay, --map with --join); otherwise
// --help wins over --version, and that over --write-settings.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The command line wins over the settings file; --fullscreen wins over --window.
void ApplyCommandLine(const CommandLine& commandLine, Settings& settings);

// The name of the map file in map/ that NAME stands for (NAME itself, or NAME.map), or empty.
std::string FindMapFile(const std::string& name);

// The folders `--help` names: the game's own, the settings file (or why there is none) and the files
// the game writes.
struct UsageFiles {
    std::string game;
    std::string settings;
    std::string writes;
};
// Those of this run: the game's folder, the settings file and the write folder it finds now.
UsageFiles FilesOfThisRun();
std::string UsageText(const UsageFiles& files);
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
