// Plays the scripted games of tests/play/recordings through the game's own entry with --record, and
// checks that each reached what it is there to show.
//   kabloom_record_games DATA_FOLDER OUTPUT_FOLDER
// DATA_FOLDER holds Config.xml, map/, Image/ and Sound/ as the game's own folder does (the build
// folder does); they are copied to a fresh folder for each game, so no log is left behind. Each game
// runs without a screen (SDL's dummy driver), on a scripted clock where a frame lasts 30 ms, with keys
// pressed and released at given frames, and ends with Escape after its last frame. The recordings
// are written to OUTPUT_FOLDER/NAME.replay.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "shell/CommandLine.h"
#include "shell/Session.h"

namespace {

namespace fs = std::filesystem;

struct KeyEvent {
    int frame = 0;  // after this many frames shown
    bool press = false;
    int key = 0;
};

// Holds the key from one frame to another.
void Hold(std::vector<KeyEvent>& keys, int key, int from, int to)
{
    keys.push_back({ from, true, key });
    keys.push_back({ to, false, key });
}

// What a game saw, frame by frame.
struct Seen {
    std::set<Status> statuses;
    std::set<Mode> modes;
    int newGamesInPlay = 0;  // games ended by a new one while they were played
    Result result = Result::None;
    bool redMoved = false;
    bool greenMoved = false;
    bool chaserMoved = false;
    bool bombLaid = false;
};

struct Game {
    const char* name;
    const char* about;
    const char* map;
    int frames;
    std::vector<KeyEvent> keys;
    std::function<std::string(const Seen&)> missing;  // what the game failed to show, or empty
};

using platform::VK_DOWN;
using platform::VK_F;
using platform::VK_F1;
using platform::VK_F2;
using platform::VK_F3;
using platform::VK_F4;
using platform::VK_LEFT;
using platform::VK_RCONTROL;
using platform::VK_RIGHT;
using platform::VK_S;
using platform::VK_SPACE;
using platform::VK_UP;

std::vector<Game> Games()
{
    std::vector<Game> games;

    // Red walks the bottom lane and sits on its own bomb; green walks the top lane, lays one and walks
    // away from it. The blast catches red: blue wins.
    Game twoPlayers { "two_players", "two players walk and lay bombs; red is caught, blue wins", "racetrack", 200, {}, {} };
    Hold(twoPlayers.keys, VK_F2, 3, 5);
    Hold(twoPlayers.keys, VK_F, 10, 40);
    Hold(twoPlayers.keys, VK_SPACE, 42, 44);
    Hold(twoPlayers.keys, VK_S, 46, 70);
    Hold(twoPlayers.keys, VK_RIGHT, 10, 30);
    Hold(twoPlayers.keys, VK_RCONTROL, 80, 82);
    twoPlayers.missing = [](const Seen& seen) -> std::string {
        if (!seen.redMoved || !seen.greenMoved || !seen.bombLaid)
            return "both walking and a bomb";
        return seen.result == Result::BlueWins ? "" : "blue winning";
    };
    games.push_back(twoPlayers);

    // Against the computer on a map whose first column is open: red walks up to meet the chaser, goes
    // back down before it, lays a bomb in the corner and steps aside; the chaser follows into the blast.
    Game againstComputer { "against_computer", "red against the computer: a chase, and the chaser is caught", "lanes", 300, {}, {} };
    Hold(againstComputer.keys, VK_F4, 3, 5);
    Hold(againstComputer.keys, VK_F2, 25, 27);
    Hold(againstComputer.keys, VK_UP, 30, 45);
    Hold(againstComputer.keys, VK_DOWN, 120, 150);
    Hold(againstComputer.keys, VK_SPACE, 175, 177);
    Hold(againstComputer.keys, VK_RIGHT, 178, 188);
    againstComputer.missing = [](const Seen& seen) -> std::string {
        if (!seen.modes.count(Mode::AgainstComputer) || !seen.chaserMoved)
            return "a chase against the computer";
        return seen.result == Result::RedWins ? "" : "red winning";
    };
    games.push_back(againstComputer);

    // A game paused in the middle while a bomb burns and red holds a key, then resumed.
    Game pause { "pause", "two players, paused while a bomb burns and red holds a key, then resumed", "racetrack", 180, {}, {} };
    Hold(pause.keys, VK_F2, 3, 5);
    Hold(pause.keys, VK_RIGHT, 10, 30);
    Hold(pause.keys, VK_F, 10, 25);
    Hold(pause.keys, VK_SPACE, 30, 32);
    Hold(pause.keys, VK_F3, 40, 42);
    Hold(pause.keys, VK_LEFT, 50, 70);
    Hold(pause.keys, VK_F3, 90, 92);
    Hold(pause.keys, VK_S, 95, 120);
    Hold(pause.keys, VK_RIGHT, 100, 130);
    pause.missing = [](const Seen& seen) -> std::string {
        if (!seen.statuses.count(Status::Paused) || !seen.bombLaid)
            return "a pause while a bomb burns";
        return seen.redMoved && seen.greenMoved ? "" : "both walking";
    };
    games.push_back(pause);

    // F1 in the middle of a game draws a new map; F4 in the middle of the next switches to playing
    // against the computer, where red walks on.
    Game newMapAndMode { "new_map_and_mode", "F1 and F4 in the middle of a game", "classic", 220, {}, {} };
    Hold(newMapAndMode.keys, VK_F2, 3, 5);
    Hold(newMapAndMode.keys, VK_RIGHT, 10, 25);
    Hold(newMapAndMode.keys, VK_F1, 40, 42);
    Hold(newMapAndMode.keys, VK_F2, 65, 67);
    Hold(newMapAndMode.keys, VK_UP, 70, 85);
    Hold(newMapAndMode.keys, VK_F4, 100, 102);
    Hold(newMapAndMode.keys, VK_F2, 125, 127);
    Hold(newMapAndMode.keys, VK_RIGHT, 130, 150);
    Hold(newMapAndMode.keys, VK_SPACE, 155, 157);
    Hold(newMapAndMode.keys, VK_UP, 158, 175);
    newMapAndMode.missing = [](const Seen& seen) -> std::string {
        if (seen.newGamesInPlay < 2)
            return "two new games begun in play";
        return seen.modes.size() == 2 ? "" : "both modes";
    };
    games.push_back(newMapAndMode);
    return games;
}

void CopyData(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to);
    fs::copy_file(from / "Config.xml", to / "Config.xml");
    for (const char* folder : { "map", "Image", "Sound" })
        fs::copy(from / folder, to / folder, fs::copy_options::recursive);
}

void Notice(const GameState& state, const GameState& before, Seen& seen)
{
    seen.statuses.insert(state.status);
    seen.modes.insert(state.mode);
    if (state.status == Status::Ready && before.status == Status::Playing)
        ++seen.newGamesInPlay;
    if (state.result != Result::None)
        seen.result = state.result;
    if (state.status != Status::Playing || before.status != Status::Playing)
        return;
    seen.redMoved = seen.redMoved || state.players[0].square != before.players[0].square;
    seen.greenMoved = seen.greenMoved || state.players[1].square != before.players[1].square;
    seen.chaserMoved = seen.chaserMoved || state.chaser.square != before.chaser.square;
    for (const Player& player : state.players)
        seen.bombLaid = seen.bombLaid || !player.bombs.bombs.empty();
}

// Plays one game in `folder`; the reason when it failed.
std::string Record(const Game& game, const fs::path& folder, const fs::path& output)
{
    platform::UseProgramPath((folder / "kabloom").string());
    platform::ScriptedClock clock;
    clock.now = 1000;
    platform::ScriptedKeyboard keyboard;
    int shown = 0;
    Seen seen;
    GameState before;
    const FrameWatch watch = [&](const Session& session) {
        if (session.Screen().Front() == nullptr || session.IsClosing())
            return;
        ++shown;
        Notice(session.State(), before, seen);
        before = session.State();
        for (const KeyEvent& event : game.keys) {
            if (event.frame != shown)
                continue;
            if (event.press)
                keyboard.Press(event.key);
            else
                keyboard.Release(event.key);
        }
        if (shown == game.frames) {
            keyboard.ReleaseAll();
            keyboard.Press(platform::VK_ESCAPE);
        }
    };
    platform::UseScriptedClock(&clock);
    platform::UseScriptedKeyboard(&keyboard);
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunKabloom({ "--window", "--mute", "--map", game.map, "--record", output.string() }, out, err, watch);
    platform::UseScriptedKeyboard(nullptr);
    platform::UseScriptedClock(nullptr);
    platform::UseProgramPath("");

    if (exitCode != 0 || shown != game.frames)
        return "the game ended after " + std::to_string(shown) + " frames with exit code " + std::to_string(exitCode) + ": " + err.str();
    const std::string missing = game.missing(seen);
    return missing.empty() ? "" : "the game did not show " + missing;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No player's settings file reaches the games.
    const fs::path scratch = fs::temp_directory_path() / ("kabloom-record-" + std::to_string(getpid()));
    setenv("XDG_CONFIG_HOME", (scratch / "no-settings").c_str(), 1);
    platform::SetMessageBoxHook([](const std::string& text, const std::string& caption) {
        std::fprintf(stderr, "kabloom_record_games: the game says \"%s\" (%s)\n", text.c_str(), caption.c_str());
    });

    const fs::path data = argv[1];
    const fs::path outputFolder = argv[2];
    int failures = 0;
    for (const Game& game : Games()) {
        const fs::path folder = scratch / game.name;
        const fs::path output = outputFolder / (std::string(game.name) + ".replay");
        std::string failure;
        try {
            CopyData(data, folder);
            failure = Record(game, folder, output);
        } catch (const fs::filesystem_error& error) {
            failure = error.what();
        }
        if (failure.empty()) {
            std::printf("%s: %d frames, %s (%ju bytes)\n", output.c_str(), game.frames, game.about,
                        static_cast<uintmax_t>(fs::file_size(output)));
        } else {
            std::fprintf(stderr, "kabloom_record_games: %s: %s\n", game.name, failure.c_str());
            ++failures;
        }
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return failures == 0 ? 0 : 1;
}
