/*
 * Turns the arguments into a CommandLine and carries out what it asks, from printing the help to
 * starting the game. RunKabloom drives the whole: it parses, reads a recording to replay, looks up
 * the map, answers the actions that need no window, then opens the record file and the network and
 * hands pointers to them to WinMain in a Tape. Options are read one at a time and afterwards
 * checked against each other, and later steps rely on those checks. Failures come back as exit
 * codes, with a line on the error stream.
 */
#include "shell/CommandLine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "base/Log.h"
#include "play/Recording.h"
#include "shell/NetPlay.h"
#include "shell/Session.h"
#include "shell/WinMain.h"

#ifndef KABLOOM_VERSION
// Must be a string literal, also when the build sets it: the version line is made by joining it to
// the literals beside it.
#define KABLOOM_VERSION "unknown"
#endif

namespace {

// 2 also stands for a recording that cannot be read, so a script using --verify can tell that from
// a replay that went otherwise, which gives 1.
constexpr int kUsageExitCode = 2;
constexpr int kCannotRunExitCode = 1;
constexpr int kWriteFailedExitCode = 1;
constexpr int kReplayWentOtherwiseExitCode = 1;
// 64 << 20 is 67108864 bytes, the 64 MiB that ReadOpenFile names in its error text; the two must
// change together.
constexpr off_t kRecordingSizeLimit = off_t { 64 } << 20;  // far more than hours of play take

// The result is false in every case, so that ReadOption can report an error and stop the parsing
// in one return statement.
bool Fail(CommandLine& commandLine, const std::string& error)
{
    commandLine.action = CommandLine::Error;
    commandLine.error = error;
    return false;
}

// An option with a value, as `--name VALUE` or `--name=VALUE`: false when `option` is not it; then
// `value` is empty when the value is missing.
bool ReadValue(const std::string& name, const std::string& option, const std::string* next, bool& tookNext,
               std::string& value)
{
    if (option == name) {
        value = next ? *next : std::string();
        // The next argument is taken whatever it looks like: in '--record --mute' the file is
        // named --mute. At the end of the line nothing is taken and the empty value tells the
        // caller so.
        tookNext = next != nullptr;
        return true;
    }
    // The size is compared first so that the character after the name exists. Asking for '=' there
    // keeps '--recorder=x' from passing as --record, while '--record=' passes with an empty value,
    // which the caller refuses.
    if (option.size() > name.size() && option.compare(0, name.size(), name) == 0 && option[name.size()] == '=') {
        value = option.substr(name.size() + 1);
        return true;
    }
    return false;
}

// One option; `next` is the argument after it, which --map, --record and --replay take as their value.
bool ReadOption(CommandLine& commandLine, const std::string& option, const std::string* next, bool& tookNext)
{
    // Both options store a file name in the same way, so one loop serves them through pointers to
    // the members, and the pointer also picks the name used in the error.
    for (std::string CommandLine::*file : { &CommandLine::record, &CommandLine::replay }) {
        const std::string name = file == &CommandLine::record ? "--record" : "--replay";
        if (ReadValue(name, option, next, tookNext, commandLine.*file)) {
            if ((commandLine.*file).empty())
                return Fail(commandLine, "option '" + name + "' needs the name of a file");
            return true;
        }
    }

    if (option == "--host" || option.rfind("--host=", 0) == 0) {
        commandLine.host = true;
        // '--host' has 6 characters, so a longer option is the '--host=' form and its port starts
        // at character 7.
        const bool joined = option.size() > 6;
        const std::string port = joined ? option.substr(7) : next ? *next : std::string();
        // The port may be left out, so a following argument that is no port is not an error here:
        // it stays untaken and is read as the next option. '--host --mute' hosts on the port
        // already set and mutes, while '--host=x' can mean nothing else and fails.
        if (const std::optional<uint16_t> number = net::ParsePort(port)) {
            commandLine.port = *number;
            tookNext = !joined;
        } else if (joined) {
            return Fail(commandLine, "option '--host' takes a port from 1 to 65535");
        }
        return true;
    }
    for (std::string CommandLine::*text : { &CommandLine::join, &CommandLine::code }) {
        const std::string name = text == &CommandLine::join ? "--join" : "--code";
        if (ReadValue(name, option, next, tookNext, commandLine.*text)) {
            if ((commandLine.*text).empty())
                return Fail(commandLine, "option '" + name + (text == &CommandLine::join ? "' needs HOST or HOST:PORT" : "' needs the host's join code"));
            return true;
        }
    }
    std::string word;
    if (ReadValue("--opponent", option, next, tookNext, word)) {
        // Stays unset when the option is not given, which lets ApplyCommandLine keep the opponent
        // of the settings.
        commandLine.opponent = OpponentNamed(word);
        if (!commandLine.opponent)
            return Fail(commandLine, "option '--opponent' takes chaser or bomber");
        return true;
    }
    if (ReadValue("--level", option, next, tookNext, word)) {
        commandLine.level = BomberLevelNamed(word);
        if (!commandLine.level)
            return Fail(commandLine, "option '--level' takes easy, normal or hard");
        return true;
    }
    std::string wins;
    if (ReadValue("--match", option, next, tookNext, wins)) {
        // Comparing one character refuses an empty value, '10' and '-1' without parsing a number.
        // 0 is a real choice, single games, so elsewhere a value below 0 stands for an option not
        // given.
        if (wins.size() != 1 || wins[0] < '0' || wins[0] > '0' + MatchRules::kMostWins)
            return Fail(commandLine, "option '--match' needs a number of round wins from 0 to 9");
        commandLine.match = wins[0] - '0';
        return true;
    }

    // The three actions have a fixed rank, whatever their order on the line: help wins over the
    // version, and the version over writing the settings. '--write-settings --version' and
    // '--version --write-settings' both print the version.
    if (option == "--help" || option == "-h") {
        commandLine.action = CommandLine::Help;
    } else if (option == "--version") {
        if (commandLine.action != CommandLine::Help)
            commandLine.action = CommandLine::Version;
    } else if (option == "--write-settings") {
        if (commandLine.action == CommandLine::Play)
            commandLine.action = CommandLine::WriteSettings;
    } else if (option == "--window") {
        commandLine.window = true;
    } else if (option == "--fullscreen") {
        commandLine.fullscreen = true;
    } else if (option == "--mute") {
        commandLine.mute = true;
    } else if (option == "--guide") {
        commandLine.guide = true;
    } else if (option == "--verify") {
        commandLine.verify = true;
    } else if (option == "--map") {
        if (next == nullptr || next->empty())
            return Fail(commandLine, "option '--map' needs the name of a map");
        commandLine.map = *next;
        tookNext = true;
    } else if (option.rfind("--map=", 0) == 0) {
        // '--map=' alone has 6 characters, so this size means that no name follows.
        if (option.size() == 6)
            return Fail(commandLine, "option '--map' needs the name of a map");
        commandLine.map = option.substr(6);
    } else if (option.rfind("-", 0) == 0) {
        return Fail(commandLine, "unknown option '" + option + "'");
    } else {
        return Fail(commandLine, "unexpected argument '" + option + "'");
    }
    return true;
}

void CheckNetwork(CommandLine& commandLine)
{
    // The first rule broken gives the message, so the order matters: a missing code is reported
    // before the address is looked at. The last two tests parse the address and the code just to
    // check them, and OpenNetwork parses them again and uses the results without testing them.
    // Dropping a test here would make it read an empty optional.
    const bool joins = !commandLine.join.empty();
    std::string error;
    if (commandLine.host && joins)
        Fail(commandLine, "options '--host' and '--join' do not go together");
    else if (joins && commandLine.code.empty())
        Fail(commandLine, "option '--join' needs '--code CODE', the code the host shows");
    else if (!joins && !commandLine.code.empty())
        Fail(commandLine, "option '--code' needs '--join HOST'");
    else if ((commandLine.host || joins) && (!commandLine.replay.empty() || !commandLine.record.empty()))
        Fail(commandLine, "a network game does not go with '--record' or '--replay'");
    else if (joins && !commandLine.map.empty())
        Fail(commandLine, "option '--map' does not go with '--join': the host picks the maps");
    else if (joins && commandLine.match >= 0)
        Fail(commandLine, "option '--match' does not go with '--join': the host's match is played");
    else if (joins && !net::ParseAddress(commandLine.join, error))
        Fail(commandLine, "option '--join': " + error);
    else if (joins && !net::ParseJoinCode(commandLine.code))
        Fail(commandLine, "option '--code': a join code is the 8 letters and digits the host shows");
}

// Options each good alone that do not go together.
void CheckTogether(CommandLine& commandLine)
{
    // Runs once the whole line has been read, so the order of the options makes no difference. The
    // chain stops at the first clash and leaves a single error.
    if (commandLine.verify && commandLine.replay.empty())
        Fail(commandLine, "option '--verify' needs '--replay FILE'");
    else if (!commandLine.replay.empty() && !commandLine.record.empty())
        Fail(commandLine, "options '--record' and '--replay' do not go together");
    else if (!commandLine.replay.empty() && !commandLine.map.empty())
        Fail(commandLine, "option '--map' does not go with '--replay': the recording names its maps");
    else if (!commandLine.replay.empty() && commandLine.match >= 0)
        Fail(commandLine, "option '--match' does not go with '--replay': the recording holds its match");
    else
        CheckNetwork(commandLine);
}

std::string KeyNames(const SeatKeys& seat)
{
    // A fresh KeyBindings holds the built-in keys, so the help shows these even when the settings
    // file names others.
    const KeyBindings defaults;
    std::string names;
    // Counts on ActionBomb coming right after the walking actions in the enum: the loop lists
    // everything below it, and the bomb key is named apart at the end.
    for (int action = 0; action < ActionBomb; ++action) {
        if (action != 0)
            names += ' ';
        names += platform::NameOfKey((defaults.*seat.keys)[action]);
    }
    return names + ", bomb " + platform::NameOfKey((defaults.*seat.keys)[ActionBomb]);
}

// The displays named by DISPLAY and WAYLAND_DISPLAY, as a user reads them: the display named by
// DISPLAY (:0); empty when none is named.
std::string NamedDisplays()
{
    std::string named;
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" }) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as not set.
        if (!value || !*value)
            continue;
        // With DISPLAY at :0 and WAYLAND_DISPLAY at wayland-0 this builds 'the display named by
        // DISPLAY (:0) and the one named by WAYLAND_DISPLAY (wayland-0)'.
        named += named.empty() ? "the display named by " : " and the one named by ";
        named += std::string(name) + " (" + value + ")";
    }
    return named;
}

// Empty when a window of the game can be seen.
std::string WhyTheGameCannotRun()
{
    if (platform::CanReachWindowSystem())
        return {};
    // Tells a session without any display named from one whose display does not open, as the user
    // has to mend different things.
    const std::string named = NamedDisplays();
    if (named.empty())
        return "the game needs a graphical desktop, and neither DISPLAY nor WAYLAND_DISPLAY is set";
    return "the game needs a graphical desktop, and " + named + " could not be opened";
}

// Text for the terminal: a control character in a name from the command line or the environment
// would move the cursor, clear the screen or start a line of its own, so each is shown as \xHH.
std::string ForTerminal(const std::string& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        // Where char is signed, the bytes of accented letters in UTF-8 are negative and would
        // count as below 0x20; as unsigned they are 0x80 or more and pass unchanged. An escape
        // byte, 0x1b, splits into 1 and 11 and is shown as \x1b.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            shown.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xf]);
        else
            shown += c;
    }
    return shown;
}

int WriteSettingsFile(std::ostream& out, std::ostream& err)
{
    const std::string path = SettingsPath();
    if (path.empty()) {
        err << "kabloom: neither XDG_CONFIG_HOME nor HOME names a folder for the settings file\n";
        return kWriteFailedExitCode;
    }
    std::error_code folderError;
    // Given an error code, the call reports a failure there instead of throwing, and a folder that
    // exists already is no failure.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), folderError);
    // Starts as the folder's message, so the report below has a reason even when WriteNewFile is
    // skipped because the folder could not be made.
    std::string reason = folderError.message();
    const platform::NewFile written =
        folderError ? platform::NewFile::Failed : platform::WriteNewFile(path, DefaultSettingsText(), reason);
    if (written == platform::NewFile::ExistsAlready) {
        err << "kabloom: " << ForTerminal(path) << " exists already; remove it first to write the defaults\n";
        return kWriteFailedExitCode;
    }
    if (written == platform::NewFile::Failed) {
        err << "kabloom: cannot write " << ForTerminal(path) << ": " << reason << "\n";
        return kWriteFailedExitCode;
    }
    out << "Wrote " << ForTerminal(path) << "\n";
    return 0;
}

std::optional<std::string> ReadOpenFile(int descriptor, std::string& error)
{
    struct stat info {};
    // Asks about the open descriptor and not the path, so the file tested is the very one read
    // afterwards, even if the path is changed in between.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a plain file";
        return std::nullopt;
    }
    const std::string tooLarge = "larger than a recording can be (64 MiB)";
    // Refused before the buffer is made, since the buffer takes its size from this number.
    if (info.st_size > kRecordingSizeLimit) {
        error = tooLarge;
        return std::nullopt;
    }
    // One byte more than the file holds, to see it end; a file that grows while it is read is read on.
    std::string bytes(static_cast<size_t>(info.st_size) + 1, '\0');
    size_t size = 0;
    for (;;) {
        const ssize_t got = read(descriptor, bytes.data() + size, bytes.size() - size);
        // A signal broke off the read before any byte came; it is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        // 0 means the end of the file only because there is always room left in the buffer: a read
        // into no room would return 0 as well. For a file of 100 bytes the buffer has 101, the
        // first read may bring 100, and the next one asks for 1 and gets 0.
        if (got == 0)
            break;
        size += static_cast<size_t>(got);
        // Tested again after each read, because the file may have grown past the size fstat gave.
        if (size > static_cast<size_t>(kRecordingSizeLimit)) {
            error = tooLarge;
            return std::nullopt;
        }
        // A full buffer means the file has grown, so it is doubled, up to one byte over the limit.
        // That last byte lets a file that is too large be noticed by the test above; since size is
        // at most the limit here, the new buffer has room.
        if (size == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, static_cast<size_t>(kRecordingSizeLimit) + 1));
    }
    bytes.resize(size);
    return bytes;
}

// The whole of a plain file, read without waiting: a named pipe or a device is refused unread.
std::optional<std::string> ReadPlainFile(const std::string& path, std::string& error)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe, and
    // changes nothing for a plain file. O_NOCTTY keeps a terminal device from becoming the
    // controlling terminal of the process.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> bytes = ReadOpenFile(descriptor, error);
    // ReadOpenFile leaves the descriptor open on all its returns, so this one close serves success
    // and failure alike.
    close(descriptor);
    return bytes;
}

std::optional<Recording> ReadRecording(const std::string& path, std::ostream& err)
{
    std::string error;
    const std::optional<std::string> bytes = ReadPlainFile(path, error);
    if (bytes) {
        DecodeResult decoded = Decode(*bytes);
        // The recording is a member of a local, which a plain return would copy with all its
        // frames; the move hands them over.
        if (decoded.recording)
            return std::move(decoded.recording);
        error = decoded.error;
    }
    err << "kabloom: " << path << ": " << error << "\n";
    return std::nullopt;
}

int VerifyRecording(const Recording& recording, const std::string& path, std::ostream& out, std::ostream& err)
{
    // The file has been decoded by now, so a failure here is a frame that went otherwise, and
    // names that frame.
    const VerifyResult result = Verify(recording);
    (result.Ok() ? out : err) << "kabloom: " << path << ": " << DescribeVerify(result, recording.frames.size()) << "\n";
    return result.Ok() ? 0 : kReplayWentOtherwiseExitCode;
}

// The host's port, told at once on `out`; or the joined game, with the host's start. 0 when the
// network game can begin.
int OpenNetwork(const CommandLine& commandLine, NetPlay& play, std::ostream& out, std::ostream& err)
{
    constexpr uint32_t kJoinTimeoutMs = 15000;  // longer than the host's lockout after wrong codes
    std::string error;
    if (commandLine.host) {
        play.port = commandLine.port;
        play.code = net::NewJoinCode();
        play.listener = net::Listener::Open(play.port, play.code, error);
        if (!play.listener) {
            err << "kabloom: " << error << "\n";
            return kCannotRunExitCode;
        }
        // The flush of endl matters when the output goes to a pipe: a program waiting for the port
        // and code gets them while the host is still waiting for its guest.
        out << "port " << play.port << ", code " << net::CodeText(play.code) << std::endl;
        return 0;
    }
    // Both results are used untested: CheckNetwork has already refused an address or a code that
    // does not parse.
    const net::Address address = *net::ParseAddress(commandLine.join, error);
    net::Joined joined = net::Join(address, *net::ParseJoinCode(commandLine.code), kJoinTimeoutMs);
    if (!joined.channel) {
        err << "kabloom: cannot join " << ForTerminal(commandLine.join) << ": " << joined.error << "\n";
        return kCannotRunExitCode;
    }
    // Reached only with a channel, and the start is taken from the same answer. Joining fills
    // play.game at once, whereas hosting sets just the listener and leaves play.game as it was.
    play.game = std::make_unique<net::Lockstep>(std::move(joined.channel), net::Role::Joiner, std::move(*joined.start));
    return 0;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine commandLine;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // Null for the last argument, which is how ReadOption knows that no value can follow.
        const std::string* next = i + 1 < arguments.size() ? &arguments[i + 1] : nullptr;
        bool tookNext = false;
        if (!ReadOption(commandLine, arguments[i], next, tookNext))
            break;
        // Steps over a value already used: with '--map cave --mute' the first turn takes 'cave'
        // and the loop goes on at '--mute'.
        if (tookNext)
            ++i;
    }
    // After an error the options are only partly read, and a clash found among them would replace
    // the message about the real mistake.
    if (commandLine.action != CommandLine::Error)
        CheckTogether(commandLine);
    return commandLine;
}

void ApplyCommandLine(const CommandLine& commandLine, Settings& settings)
{
    if (commandLine.window)
        settings.windowed = true;
    // Comes after --window, so full screen wins when both are given.
    if (commandLine.fullscreen)
        settings.windowed = false;
    if (commandLine.mute)
        settings.muted = true;
    if (commandLine.guide)
        settings.guide = true;
    // Set in every case: without --map it becomes empty, whatever the settings held.
    settings.firstMap = commandLine.map;
    if (commandLine.opponent)
        settings.opponent = *commandLine.opponent;
    if (commandLine.level)
        settings.level = *commandLine.level;
    // 0 is applied too, so '--match 0' turns off matches that the settings ask for.
    if (commandLine.match >= 0)
        settings.match.wins = commandLine.match;
}

std::string FindMapFile(const std::string& name)
{
    // A slash could lead out of the map folder, and a leading dot covers '..' and hidden files;
    // such names count as not found.
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos)
        return {};
    const std::string folder = GetAppFolder() + "/map/";
    // The name as given is tried first, so for 'cave' a file cave is preferred to cave.map. The
    // result is the file's name without its folder, or empty when neither is a regular file.
    for (const std::string& candidate : { name, name + ".map" })
        if (platform::IsRegularFile(folder + candidate))
            return candidate;
    return {};
}

UsageFiles FilesOfThisRun()
{
    UsageFiles files;
    files.game = GetAppFolder();
    files.settings = SettingsPath();
    // An empty path gets the whole sentence in its place; otherwise the note is added behind the
    // path.
    files.settings.append(files.settings.empty() ? "no settings file: neither XDG_CONFIG_HOME nor HOME is set"
                                                 : " (when it exists)");
    const std::string writeFolder = GetWriteFolder();
    if (writeFolder.empty() && !files.game.empty())
        files.writes = "nothing: the game's folder may not be written, and neither XDG_STATE_HOME nor HOME is set";
    else
        files.writes = writeFolder + "/gamelog.txt, " + writeFolder + "/result.dat";
    return files;
}

std::string UsageText()
{
    return UsageText(FilesOfThisRun());
}

std::string UsageText(const UsageFiles& files)
{
    const std::string& folder = files.game;
    // The default port and the keys F1 to F4 are written out by hand in this text, so a change to
    // them elsewhere has to be repeated here.
    std::string text =
        "Usage: kabloom [OPTION]...\n"
        "A two-player bomb-laying maze game.\n"
        "\n"
        "  --window          start in a window of 800 by 600 instead of full screen\n"
        "  --fullscreen      start full screen (wins over --window and the settings file)\n"
        "  --map NAME        play the first game on the map NAME of the map folder; F1 picks at random\n"
        "  --mute            start with the sound off\n"
        "  --opponent KIND   who plays green against one player (F4): chaser (the default) walks\n"
        "                    after red and never lays a bomb; bomber plays by the players' own rules,\n"
        "                    with bombs and items, and the result texts are those of two players\n"
        "  --level LEVEL     how well the bomber plays: easy, normal (the default) or hard; beside the\n"
        "                    game, kabloom-arena plays the computer players against each other without\n"
        "                    a display and prints how they fared (kabloom-arena --help)\n"
        "  --match N         play matches: the first side to win N rounds (1 to 9) wins; 0 plays\n"
        "                    single games. A round has a round time (see the settings file), then\n"
        "                    sudden death closes the field in\n"
        "  --guide           show the guide: what to press, pause and result banners, bombs and reach\n"
        "  --record FILE     record every game of this run to FILE (created, or emptied)\n"
        "  --replay FILE     play the recording FILE back in the window at its own pace; F3 pauses\n"
        "                    and resumes it, Escape quits\n"
        "  --replay FILE --verify\n"
        "                    replay FILE without a window as fast as it goes: exit code 0 when every\n"
        "                    frame went as recorded, 1 when one did not (named on standard error),\n"
        "                    2 when FILE is not a recording this game can read\n"
        "  --host [PORT]     host a network game on UDP port PORT (34127 when not given): shows the\n"
        "                    port and a fresh join code, and prints them as 'port 34127, code CODE';\n"
        "                    the host plays red; Escape stops waiting\n"
        "  --join HOST[:PORT] --code CODE\n"
        "                    join the network game of HOST with the code it shows, and play green\n"
        "                    (the host's Config.xml and maps rule the game)\n"
        "  --write-settings  write the settings file with every default, then quit\n"
        "  --help            show this help, then quit\n"
        "  --version         show the version, then quit\n"
        "\n"
        "Keys:\n"
        "  F2 start the game, F3 pause and resume, F1 a new game on a new random map,\n"
        "  F4 two players or one against the computer, Escape quit\n";
    // These lines come from kSeats and the built-in bindings, so they follow a change of either
    // without an edit here.
    for (const SeatKeys& seat : kSeats)
        text += std::string("  ") + seat.player + (seat.twoPlayers ? ", two players: " : ", against the computer: ") +
                KeyNames(seat) + "\n";
    text +=
        "  (the settings file may name other keys)\n"
        "  F11 or Alt+Enter switch between a window and full screen, M mutes and gives the sound back\n"
        "  Game pads: the first drives red, the second green; the D-pad or the left stick walks, the\n"
        "  south button lays a bomb, Start starts and pauses, Back starts a new game on a new map\n"
        "  A network game: each player uses the keys and pads of their own machine; F2 and F3 work on\n"
        "  both sides, F1 on the host's, F4 on neither; Escape on either side ends the game for both.\n"
        "  A firewall between the two must let the host's UDP port through (one port, 34127 unless\n"
        "  --host names another).\n"
        "\n"
        "Files:\n"
        "  reads  " + folder + "/Config.xml, " + folder + "/map/, " + folder + "/Image/\n"
        "         " + files.settings + "\n"
        "  writes " + files.writes + "\n";
    return text;
}

int RunKabloom(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               const FrameWatch& watch)
{
    CommandLine commandLine = ParseCommandLine(arguments);
    if (commandLine.action == CommandLine::Error) {
        err << "kabloom: " << ForTerminal(commandLine.error) << "\nTry 'kabloom --help'.\n";
        return kUsageExitCode;
    }
    // A recording is read before anything else, and verified without anything else.
    std::optional<Recording> replay;
    // Reading comes before the actions below, so an unreadable recording gives 2 even beside
    // --help. Verifying returns before the program's folder and the display are looked for, and so
    // works on a machine without a desktop.
    if (!commandLine.replay.empty()) {
        replay = ReadRecording(commandLine.replay, err);
        if (!replay)
            return kUsageExitCode;
        if (commandLine.verify)
            return VerifyRecording(*replay, commandLine.replay, out, err);
    }
    // Without its own folder the game would read and write at the root, and no map could be found.
    if ((commandLine.action == CommandLine::Play || !commandLine.map.empty()) && !HasAppFolder()) {
        err << "kabloom: cannot find the folder of the program, where its data and log are\n";
        return kCannotRunExitCode;
    }
    // a map that is not there makes a bad command line, whatever else it asks for
    if (!commandLine.map.empty()) {
        // Help, the version and the settings file wait for this test too: '--help --map nowhere'
        // reports the missing map and prints no help.
        const std::string file = FindMapFile(commandLine.map);
        if (file.empty()) {
            err << "kabloom: no map '" << ForTerminal(commandLine.map) << "' in " << ForTerminal(GetAppFolder())
                << "/map\n";
            return kUsageExitCode;
        }
        // From here on the name is that of the file found, so 'cave' may have become 'cave.map'.
        commandLine.map = file;
    }
    switch (commandLine.action) {
    case CommandLine::Help:
        out << UsageText();
        return 0;
    case CommandLine::Version:
        out << "kabloom " KABLOOM_VERSION "\n";
        return 0;
    case CommandLine::WriteSettings:
        return WriteSettingsFile(out, err);
    // An error has returned near the top, so it is Play alone that goes on past the switch.
    case CommandLine::Error:
    case CommandLine::Play:
        break;
    }
    // without a display it would run unseen
    const std::string why = WhyTheGameCannotRun();
    if (!why.empty()) {
        err << "kabloom: " << ForTerminal(why) << "\n";
        return kCannotRunExitCode;
    }
    std::unique_ptr<RecordFile> record;
    if (!commandLine.record.empty()) {
        std::string error;
        record = RecordFile::Open(commandLine.record, error);
        if (!record) {
            err << "kabloom: cannot record to " << ForTerminal(commandLine.record) << ": " << error << "\n";
            return kCannotRunExitCode;
        }
    }
    NetPlay netPlay;
    if (commandLine.host || !commandLine.join.empty()) {
        // Hosting or joining comes last before the game, so a guest is not kept waiting by a run
        // that then fails one of the tests above.
        const int opened = OpenNetwork(commandLine, netPlay, out, err);
        if (opened != 0)
            return opened;
    }
    // The tape holds plain pointers to locals of this function, which own the record file, the
    // recording and the network game. They stay valid because WinMain is called from here and they
    // are destroyed after it returns; a null pointer means that the run does without that part.
    Tape tape;
    tape.net = commandLine.host || !commandLine.join.empty() ? &netPlay : nullptr;
    tape.record = record.get();
    tape.replay = replay ? &*replay : nullptr;
    tape.err = &err;
    return WinMain(commandLine, watch, tape);
}
