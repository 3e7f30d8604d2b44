/*
 * Checks the game's command line in three steps: parsing words into a CommandLine, laying that
 * over the Settings read from a file, and running the whole program in a temporary folder. The
 * parsing and settings tests are plain calls on values. The rest go through RunTest, whose Run
 * starts the program, collects its two output streams and hands each played frame to a callback.
 * Such tests write maps and settings first, arrange the Escape key that ends the game, then call
 * Run, which returns only when the program is done, and last compare exit code, output, log and
 * files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Keyboard.h"
#include "platform/SdlWindow.h"
#include "shell/CommandLine.h"
#include "shell/Session.h"
#include "support/GameData.h"
#include "support/ProgramFixture.h"
#include "support/TempAppFolder.h"

namespace {

using Lines = std::vector<std::string>;
using testing::HasSubstr;

// Help wins over Version and Version over WriteSettings in the orders tried here, while an unknown
// option is an error whether it stands before or after --help. A missing value and an empty one,
// as in '--map=' or '--map' followed by an empty word, give the same message.
TEST(CommandLine, Options)
{
    struct Case {
        std::vector<std::string> arguments;
        CommandLine::Action action;
        // Read by the action: the expected error text when the action is Error, otherwise the
        // expected map name. One column serves both because no row needs the two together.
        std::string errorOrMap;
        bool window = false;
        bool fullscreen = false;
        bool mute = false;
    };
    const std::vector<Case> cases {
        { {}, CommandLine::Play, "" },
        { { "--window", "--mute" }, CommandLine::Play, "", true, false, true },
        { { "--fullscreen", "--window" }, CommandLine::Play, "", true, true },
        { { "--map", "classic" }, CommandLine::Play, "classic" },
        { { "--map=lanes.map", "--window" }, CommandLine::Play, "lanes.map", true },
        { { "--map", "--window" }, CommandLine::Play, "--window" },  // --map takes the next word whatever it is
        { { "--map" }, CommandLine::Error, "option '--map' needs the name of a map" },
        { { "--map=" }, CommandLine::Error, "option '--map' needs the name of a map" },
        { { "--map", "" }, CommandLine::Error, "option '--map' needs the name of a map" },
        { { "--windowed" }, CommandLine::Error, "unknown option '--windowed'" },
        { { "-x", "--help" }, CommandLine::Error, "unknown option '-x'" },
        { { "--help", "-x" }, CommandLine::Error, "unknown option '-x'" },
        { { "classic" }, CommandLine::Error, "unexpected argument 'classic'" },
        { { "--opponent" }, CommandLine::Error, "option '--opponent' takes chaser or bomber" },
        { { "--opponent", "robot" }, CommandLine::Error, "option '--opponent' takes chaser or bomber" },
        { { "--level=expert" }, CommandLine::Error, "option '--level' takes easy, normal or hard" },
        { { "--opponent", "bomber", "--level", "hard", "--window" }, CommandLine::Play, "", true },
        { { "--version", "--help" }, CommandLine::Help, "" },
        { { "-h" }, CommandLine::Help, "" },
        { { "--write-settings", "--version" }, CommandLine::Version, "" },
        { { "--window", "--write-settings" }, CommandLine::WriteSettings, "", true },
        { { "--match", "10" }, CommandLine::Error, "option '--match' needs a number of round wins from 0 to 9" },
        { { "--match=-1" }, CommandLine::Error, "option '--match' needs a number of round wins from 0 to 9" },
        { { "--match" }, CommandLine::Error, "option '--match' needs a number of round wins from 0 to 9" },
        { { "--match", "2", "--replay", "a.replay" }, CommandLine::Error,
          "option '--match' does not go with '--replay': the recording holds its match" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(c.action == CommandLine::Error ? line.error : line.map, c.errorOrMap);
        // After an error the flags are left unchecked, so a row for a bad command line says
        // nothing about what was parsed before the bad word.
        if (c.action != CommandLine::Error) {
            EXPECT_EQ(line.window, c.window);
            EXPECT_EQ(line.fullscreen, c.fullscreen);
            EXPECT_EQ(line.mute, c.mute);
        }
    }
}

// A separate word after --host is taken as the port only when it can be one: '4000' is, but '0' is
// left over and reported as an unexpected argument. Joined with '=', the value must be a port, so
// '--host=70000' is refused as a bad port instead.
TEST(CommandLine, NetworkOptions)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string error;  // empty: a network game as below
        bool host = false;
        // The port expected when --host names none. Joining rows keep it too: with '--join
        // example.org:5000' the 5000 stays inside the join text and this field is still 34127.
        uint16_t port = 34127;
        std::string join = "";
    };
    const std::vector<Case> cases {
        { { "--host" }, "", true },
        { { "--host", "4000", "--window" }, "", true, 4000 },
        { { "--host=65535" }, "", true, 65535 },
        { { "--host", "--window" }, "", true },  // the port is left out
        { { "--join", "example.org:5000", "--code", "acdefghj" }, "", false, 34127, "example.org:5000" },
        { { "--code=ACDEFGHJ", "--join=[::1]" }, "", false, 34127, "[::1]" },
        { { "--host", "0" }, "unexpected argument '0'" },
        { { "--host=70000" }, "option '--host' takes a port from 1 to 65535" },
        { { "--join" }, "option '--join' needs HOST or HOST:PORT" },
        { { "--code" }, "option '--code' needs the host's join code" },
        { { "--host", "--join", "h", "--code", "ACDEFGHJ" }, "options '--host' and '--join' do not go together" },
        { { "--join", "h" }, "option '--join' needs '--code CODE', the code the host shows" },
        { { "--code", "ACDEFGHJ" }, "option '--code' needs '--join HOST'" },
        { { "--host", "--record", "x" }, "a network game does not go with '--record' or '--replay'" },
        { { "--join", "h", "--code", "ACDEFGHJ", "--replay", "x" }, "a network game does not go with '--record' or '--replay'" },
        { { "--join", "h", "--code", "ACDEFGHJ", "--map", "classic" }, "option '--map' does not go with '--join': the host picks the maps" },
        { { "--join", "h", "--code", "ACDEFGHJ", "--match", "3" }, "option '--match' does not go with '--join': the host's match is played" },
        { { "--join", "h:0", "--code", "ACDEFGHJ" }, "option '--join': a port is a number from 1 to 65535" },
        { { "--join", "h", "--code", "ACDEFGH0" }, "option '--code': a join code is the 8 letters and digits the host shows" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine line = ParseCommandLine(c.arguments);
        // An error row compares only the action and the message; the network fields mean something
        // only for a command line that was accepted.
        if (!c.error.empty()) {
            EXPECT_EQ(line.action, CommandLine::Error);
            EXPECT_EQ(line.error, c.error);
            continue;
        }
        EXPECT_EQ(line.action, CommandLine::Play) << line.error;
        EXPECT_EQ(line.host, c.host);
        EXPECT_EQ(line.port, c.port);
        EXPECT_EQ(line.join, c.join);
    }
}

// Each part starts from settings with known values, lays a parsed command line over them and looks
// both at what was named and at what was not.
TEST(CommandLine, WinsOverTheSettingsFileAndFullScreenWinsOverWindow)
{
    Settings fromFile;
    fromFile.windowed = true;
    fromFile.muted = false;
    ApplyCommandLine(ParseCommandLine({ "--fullscreen", "--mute", "--map", "a.map" }), fromFile);
    EXPECT_FALSE(fromFile.windowed);
    EXPECT_TRUE(fromFile.muted);
    EXPECT_EQ(fromFile.firstMap, "a.map");

    // The same object goes on from the part above, now with values unlike the ones the later
    // command line asks for, so that first the keeping and then the replacing can be seen.
    fromFile.opponent = Opponent::Bomber;
    fromFile.level = BomberLevel::Easy;
    ApplyCommandLine(ParseCommandLine({}), fromFile);
    EXPECT_EQ(fromFile.opponent, Opponent::Bomber);  // what the command line does not name stays
    EXPECT_EQ(fromFile.level, BomberLevel::Easy);
    ApplyCommandLine(ParseCommandLine({ "--opponent=chaser", "--level", "hard" }), fromFile);
    EXPECT_EQ(fromFile.opponent, Opponent::Chaser);
    EXPECT_EQ(fromFile.level, BomberLevel::Hard);

    Settings windowed;
    ApplyCommandLine(ParseCommandLine({ "--window" }), windowed);
    EXPECT_TRUE(windowed.windowed);
    // Parsing keeps both flags as given; the choice between them is made only when they are
    // applied, and there full screen wins.
    Settings both;
    ApplyCommandLine(ParseCommandLine({ "--window", "--fullscreen" }), both);
    EXPECT_FALSE(both.windowed);

    Settings kept;
    kept.windowed = true;
    kept.muted = true;
    // Five is neither of the values tried below by --match, so a command line that failed to
    // replace it would show.
    kept.match.wins = 5;
    ApplyCommandLine(ParseCommandLine({}), kept);
    EXPECT_TRUE(kept.windowed && kept.muted);
    EXPECT_EQ(kept.match.wins, 5);
    // Zero is among the values because it must count as a number that was given, not as an option
    // left out: '--match 0' turns 5 into 0, whereas no --match leaves the 5.
    for (const int wins : { 0, 3, 9 }) {
        // A fresh copy for every value, so that each starts from 5 wins and not from the result of
        // the pass before.
        Settings fiveWins = kept;
        ApplyCommandLine(ParseCommandLine({ "--match", std::to_string(wins) }), fiveWins);
        EXPECT_EQ(fiveWins.match.wins, wins);
        EXPECT_EQ(fiveWins.match.roundSeconds, kept.match.roundSeconds);
    }
}

// The program run with a command line, on the test data, headless with scripted time and keys.
class RunTest : public testsupport::ProgramFixture {
protected:
    // Points the settings folder into the test's own folder, so that a run reads and writes
    // config/kabloom/settings.toml there and not in the home of whoever runs the tests.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        setenv("XDG_CONFIG_HOME", m_folder.PathOf("config").c_str(), 1);
    }
    // The environment belongs to the whole process, so the variable has to go again, or tests that
    // follow would look for settings in this test's folder.
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        ProgramFixture::TearDown();
    }

    // Counts the frames of the game played, and shows each to `m_onFrame`.
    int Run(const std::vector<std::string>& arguments)
    {
        // Both streams are emptied and the count restarted, so after several runs in one test the
        // output and m_frames tell of the last run alone. The callback in m_onFrame is not reset.
        m_out.str("");
        m_err.str("");
        m_frames = 0;
        return RunKabloom(arguments, m_out, m_err, [this](const Session& session) {
            // Counted before the callback is called, so a callback sees 1 on the first frame, and
            // 'm_frames == 3' means the third.
            ++m_frames;
            // Calling an empty std::function would throw, and many tests set no callback.
            if (m_onFrame)
                m_onFrame(session);
        });
    }
    // Has to be called before Run, because Run does not return while the game is played. A test
    // that runs the game again calls it again and releases the keys in between, so that the next
    // game does not start with Escape still down.
    void QuitSoon()
    {
        After(3, [this] { m_keys.Press(platform::VK_ESCAPE); });
    }

    std::ostringstream m_out;
    std::ostringstream m_err;
    int m_frames = 0;
    // Stays set from one run to the next. The callbacks hold references to local variables of the
    // tests, so one must be replaced or cleared before a later run if its variables are gone.
    std::function<void(const Session&)> m_onFrame;
};

TEST_F(RunTest, HelpAndVersionAnswerWithoutStartingTheGame)
{
    // With the data in place a game could be played, so the missing log at the end comes from the
    // options and not from a lack of data.
    testsupport::WriteGameData(m_folder);
    EXPECT_EQ(Run({ "--help" }), 0);
    for (const char* part : { "--window", "--fullscreen", "--map NAME", "--mute", "--match N", "--guide", "--write-settings", "--version",
                              "F2", "Escape", "F11", "Game pads", "bomb Right Ctrl", "E D S F, bomb Space", "gamelog.txt", "result.dat",
                              "settings.toml", "Config.xml" })
        EXPECT_THAT(m_out.str(), HasSubstr(part));
    EXPECT_EQ(Run({ "--version" }), 0);
    // MatchesRegex compares the whole text, so nothing may stand before or after the one version
    // line.
    EXPECT_THAT(m_out.str(), testing::MatchesRegex("kabloom [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    EXPECT_EQ(m_err.str(), "");
    EXPECT_FALSE(m_folder.Exists("gamelog.txt"));
}

// Two kinds of refusal with the same exit code: a command line that cannot be parsed also points
// to --help, while a map that is not found names the folder searched instead. Control bytes in the
// words are printed as \x and two hex digits, so a newline appears as the four characters \x0a and
// the message stays on one line.
TEST_F(RunTest, BadCommandLineOrMissingMapExitsWithTwoBeforeTheGameStarts)
{
    testsupport::WriteGameData(m_folder);
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases {
        { { "--bogus" }, "kabloom: unknown option '--bogus'\nTry 'kabloom --help'.\n" },
        { { "--map" }, "kabloom: option '--map' needs the name of a map\nTry 'kabloom --help'.\n" },
        { { "--map", "nowhere" }, "kabloom: no map 'nowhere' in " + m_folder.Path() + "/map\n" },
        { { "--window", "--map", "../Config.xml" }, "kabloom: no map '../Config.xml' in " + m_folder.Path() + "/map\n" },
        { { "--map", "." }, "kabloom: no map '.' in " + m_folder.Path() + "/map\n" },
        // a name that would move the terminal's cursor or clear its screen is shown escaped
        { { "--map", "new\nline" }, "kabloom: no map 'new\\x0aline' in " + m_folder.Path() + "/map\n" },
        { { "--map=\x1b[2J\x7f" }, "kabloom: no map '\\x1b[2J\\x7f' in " + m_folder.Path() + "/map\n" },
        { { "--bogus\r\x1b[2J" }, "kabloom: unknown option '--bogus\\x0d\\x1b[2J'\nTry 'kabloom --help'.\n" },
        // a bad map is a bad command line whatever else is asked
        { { "--write-settings", "--map", "nowhere" }, "kabloom: no map 'nowhere' in " + m_folder.Path() + "/map\n" },
        { { "--version", "--map", "nowhere" }, "kabloom: no map 'nowhere' in " + m_folder.Path() + "/map\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(Run(c.arguments), 2);
        EXPECT_EQ(m_err.str(), c.message);
        EXPECT_EQ(m_out.str(), "");
    }
    // Looked at once after the loop: all cases share one folder, so a log or settings file left by
    // any of them would be found here.
    EXPECT_FALSE(m_folder.Exists("gamelog.txt")) << "the game never began";
    EXPECT_FALSE(m_folder.Exists("config")) << "no settings file was written";
    EXPECT_EQ(m_frames, 0);
}

// Over ssh without a display, or with a display that does not open, SDL would fall back to a driver
// that shows nothing and the game would run unseen: it says why it cannot run, and does not begin.
TEST_F(RunTest, WithoutADisplayThatOpensTheGameSaysItNeedsADesktopAndExitsWithOne)
{
    struct Case {
        const char* display;
        // Null leaves WAYLAND_DISPLAY unset. DISPLAY is set in every case, and in the first one to
        // an empty value, which the program has to treat like an unset one.
        const char* wayland;
        const char* message;
    };
    const Case cases[] = {
        { "", nullptr, "kabloom: the game needs a graphical desktop, and neither DISPLAY nor WAYLAND_DISPLAY is set\n" },
        { ":65000", nullptr,
          "kabloom: the game needs a graphical desktop, and the display named by DISPLAY (:65000) could not be opened\n" },
        { ":65000", "kabloom-none",
          "kabloom: the game needs a graphical desktop, and the display named by DISPLAY (:65000) and the one named by "
          "WAYLAND_DISPLAY (kabloom-none) could not be opened\n" },
    };
    testsupport::WriteGameData(m_folder);
    // SDL_VIDEODRIVER is cleared along with the two displays because it makes SDL use the driver
    // it names, and a driver that needs no display would hide what is tested here.
    const char* const names[] = { "SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY" };
    // Copies of the values, not the pointers getenv returns, since those may no longer be valid
    // once the environment is changed.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        if (const char* value = getenv(name))
            saved.emplace_back(name, value);
    }
    // No game should begin here; if one did, Escape would end it and the checks would fail,
    // instead of the test waiting for ever.
    QuitSoon();
    for (const Case& c : cases) {
        // Cleared again in each pass, so that no case inherits a variable from the one before.
        for (const char* name : names)
            unsetenv(name);
        setenv("DISPLAY", c.display, 1);
        if (c.wayland)
            setenv("WAYLAND_DISPLAY", c.wayland, 1);
        EXPECT_EQ(Run({}), 1) << c.display;
        EXPECT_EQ(m_err.str(), c.message);
    }
    // Unset first and then put back what was saved: a variable that did not exist before the test
    // does not exist after it either.
    for (const char* name : names)
        unsetenv(name);
    for (const auto& [name, value] : saved)
        setenv(name.c_str(), value.c_str(), 1);

    EXPECT_FALSE(m_folder.Exists("gamelog.txt")) << "the game never began";
    EXPECT_EQ(m_frames, 0);
    EXPECT_EQ(Run({ "--version" }), 0) << "answers need no display";
}

// A name is tried as it stands and with '.map' added, so both 'lanes' and 'lanes.map' give
// lanes.map, and 'plain', which has no ending, is found as it is. The result is the file's name
// within the map folder, not a path.
TEST_F(RunTest, NamedMapIsFoundWithOrWithoutItsEnding)
{
    m_folder.Write("map/lanes.map", "0\n");
    m_folder.Write("map/plain", "0\n");
    m_folder.Write("map/.hidden", "0\n");
    m_folder.MakeFolder("map/folder");
    // only a plain file is a map: a named pipe would wait for a writer, a device might never end
    ASSERT_EQ(mkfifo(m_folder.PathOf("map/pipe.map").c_str(), 0644), 0);
    // Links are judged by what they lead to: this one reaches a device and is refused, the next
    // reaches a plain file and is accepted under the link's own name.
    std::filesystem::create_symlink("/dev/zero", m_folder.PathOf("map/zero.map"));
    std::filesystem::create_symlink(m_folder.PathOf("map/plain"), m_folder.PathOf("map/linked.map"));
    EXPECT_EQ(FindMapFile("pipe"), "");
    EXPECT_EQ(FindMapFile("zero.map"), "");
    EXPECT_EQ(FindMapFile("linked"), "linked.map");
    EXPECT_EQ(FindMapFile("lanes.map"), "lanes.map");
    EXPECT_EQ(FindMapFile("lanes"), "lanes.map");
    EXPECT_EQ(FindMapFile("plain"), "plain");
    // Refused although it is a plain file that exists: a name starting with a dot is not taken for
    // a map.
    EXPECT_EQ(FindMapFile(".hidden"), "");
    EXPECT_EQ(FindMapFile("folder"), "");
    EXPECT_EQ(FindMapFile(""), "");
}

// The first game is played on the named map; the settings file is read after the first log line.
TEST_F(RunTest, NamedMapPlaysTheFirstGameAndTheSettingsFileIsLoggedAfterGameBegin)
{
    testsupport::WriteGameData(m_folder);
    // Six maps that differ in their first number, which becomes the field's background. Background
    // 4 therefore shows that m4 was loaded and not another map.
    for (int background = 1; background <= 6; ++background)
        m_folder.Write("map/m" + std::to_string(background) + ".map", std::to_string(background) + "\n");
    // A volume out of range is used because it makes the program log a line, and the place of that
    // line shows when the settings were read.
    m_folder.Write("config/kabloom/settings.toml", "[sound]\nvolume = 900\n");
    QuitSoon();
    // Neither start value is an expected one, so if no frame were ever shown both checks below
    // would fail.
    int32_t background = -1;
    std::string nextMap = "not seen";
    // Runs on every frame and overwrites what it noted, so the checks see the state of the last
    // frame shown.
    m_onFrame = [&](const Session& session) {
        background = session.State().field.background;
        nextMap = session.State().nextMap;
    };
    EXPECT_EQ(Run({ "--map", "m4" }), 0);
    EXPECT_EQ(background, 4);
    EXPECT_EQ(nextMap, "") << "only the first game";
    const Lines lines = m_folder.LogMessages();
    // An ASSERT, because the checks below index the first two lines and must not run on a shorter
    // log.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Game begin");
    EXPECT_EQ(lines[1], "Settings: sound.volume = 900 is not a whole number from 0 to 100, using 100");
    EXPECT_EQ(lines.back(), "Game end\n");
}

// Volume and muting are separate: muted by the file, the volume still reads 37, and --mute on a
// volume of 0 leaves 0 and adds the muting.
TEST_F(RunTest, TheSoundStartsAtTheSettingsVolumeMutedByTheFileOrByMute)
{
    testsupport::WriteGameData(m_folder);
    struct Case {
        std::string sound;
        std::vector<std::string> arguments;
        int volume;
        bool muted;
    };
    const std::vector<Case> cases {
        { "", {}, 100, false },
        { "volume = 37\n", {}, 37, false },
        { "volume = 0\n", { "--mute" }, 0, true },
        { "volume = 37\nmuted = true\n", {}, 37, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound + testing::PrintToString(c.arguments));
        m_folder.Write("config/kabloom/settings.toml", "[sound]\n" + c.sound);
        int volume = -1;
        // Starts as the opposite of what is expected, and the volume at -1, so a run that never
        // reaches the callback cannot pass.
        bool muted = !c.muted;
        // The sound is asked about while the game is running, and the same callback then presses
        // Escape, so the values are surely read before the game is told to end.
        After(3, [&] {
            volume = platform::AudioVolume();
            muted = platform::IsAudioMuted();
            m_keys.Press(platform::VK_ESCAPE);
        });
        EXPECT_EQ(Run(c.arguments), 0);
        m_keys.ReleaseAll();
        EXPECT_EQ(volume, c.volume);
        EXPECT_EQ(muted, c.muted);
    }
}

// The game plays the match the settings file or the command line asks for, with the file's round time.
TEST_F(RunTest, TheGamePlaysTheMatchOfTheSettingsOrTheCommandLine)
{
    testsupport::WriteGameData(m_folder);
    struct Case {
        std::string file;
        std::vector<std::string> arguments;
        MatchRules match;
    };
    const std::vector<Case> cases {
        { "", {}, MatchRules{} },
        { "[match]\nwins = 3\nround_seconds = 45\n", {}, MatchRules{ .wins = 3, .roundSeconds = 45 } },
        { "[match]\nwins = 3\n", { "--match", "0" }, MatchRules{ .wins = 0, .roundSeconds = 120 } },
        { "", { "--match=2" }, MatchRules{ .wins = 2, .roundSeconds = 120 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + testing::PrintToString(c.arguments));
        m_folder.Write("config/kabloom/settings.toml", c.file);
        // -1 lies outside the 0 to 9 that --match accepts, so it cannot be mistaken for rules that
        // were really played.
        MatchRules played{ .wins = -1 };
        m_onFrame = [&](const Session& session) { played = session.State().match.rules; };
        QuitSoon();
        EXPECT_EQ(Run(c.arguments), 0);
        m_keys.ReleaseAll();
        // The callback refers to 'played', which ends with this pass of the loop, so it is dropped
        // before that.
        m_onFrame = nullptr;
        EXPECT_EQ(played, c.match);
    }
}

TEST_F(RunTest, WriteSettingsWritesTheDefaultsOnceAndNeverOverwrites)
{
    const std::string path = m_folder.PathOf("config/kabloom/settings.toml");
    // Nothing has made the config folder yet, so the option has to create the folders on the way
    // to the file as well.
    EXPECT_EQ(Run({ "--write-settings" }), 0);
    EXPECT_EQ(m_out.str(), "Wrote " + path + "\n");
    EXPECT_EQ(m_folder.Read("config/kabloom/settings.toml"), DefaultSettingsText());

    // Text unlike the defaults, so that an overwrite would show in the comparison below.
    m_folder.Write("config/kabloom/settings.toml", "[sound]\nvolume = 5\n");
    EXPECT_EQ(Run({ "--write-settings" }), 1);
    EXPECT_EQ(m_err.str(), "kabloom: " + path + " exists already; remove it first to write the defaults\n");
    EXPECT_EQ(m_folder.Read("config/kabloom/settings.toml"), "[sound]\nvolume = 5\n");
    EXPECT_FALSE(m_folder.Exists("gamelog.txt"));

    // A plain file now has the name of the folder, so the path below it cannot be created. The
    // message must carry the system's reason, 'Not a directory'.
    std::filesystem::remove_all(m_folder.PathOf("config"));
    m_folder.Write("config", "a file where the folder should be");
    EXPECT_EQ(Run({ "--write-settings" }), 1);
    EXPECT_EQ(m_err.str(), "kabloom: cannot write " + path + ": Not a directory\n");
}

// A name already there of any kind, a link to nowhere included, is never followed or written over.
TEST_F(RunTest, WriteSettingsTakesALinkToNowhereForAnExistingFile)
{
    const std::string path = m_folder.PathOf("config/kabloom/settings.toml");
    m_folder.MakeFolder("config/kabloom");
    // The link's target does not exist, so a check that follows links would report that there is
    // no file, and opening the path to create it would make elsewhere.toml.
    std::filesystem::create_symlink(m_folder.PathOf("elsewhere.toml"), path);
    EXPECT_EQ(Run({ "--write-settings" }), 1);
    EXPECT_EQ(m_err.str(), "kabloom: " + path + " exists already; remove it first to write the defaults\n");
    EXPECT_FALSE(m_folder.Exists("elsewhere.toml"));
    // The link is the one entry left in the folder, so no partly written file remains beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.PathOf("config/kabloom")), {}), 1);
}

// A write that fails half way (here at the file size limit, as on a full disk) leaves no settings file
// and says why; the next attempt, with room, writes it.
TEST_F(RunTest, WriteSettingsThatFailsLeavesNoFileAndSaysWhy)
{
    const std::string path = m_folder.PathOf("config/kabloom/settings.toml");
    m_folder.MakeFolder("config/kabloom");
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, to 100 bytes; the hard one stays, so the old value can be
    // set again without special rights. The default text has to be longer than this for the write
    // to fail.
    small.rlim_cur = 100;
    // By default SIGXFSZ ends the process when a file would grow past the limit. Ignored, it lets
    // the write fail with an error the program can report, here as 'File too large'.
    const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int failed = Run({ "--write-settings" });
    // The limit holds for every file this process writes, the test's own output included, so limit
    // and handler are put back before anything is checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(m_err.str(), "kabloom: cannot write " + path + ": File too large\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.PathOf("config/kabloom")), {}), 0)
        << "neither the file nor a part of it is left";

    // Works in the same folder as the failed attempt, which shows that nothing was left there to
    // be taken for an existing file.
    EXPECT_EQ(Run({ "--write-settings" }), 0);
    EXPECT_EQ(m_folder.Read("config/kabloom/settings.toml"), DefaultSettingsText());
}

// The command line wins over the settings file, and --fullscreen over --window.
TEST_F(RunTest, WindowOrFullScreenAsTheCommandLineAndTheSettingsFileSay)
{
    testsupport::WriteGameData(m_folder);
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
        bool windowed;
    };
    const std::vector<Case> cases {
        { {}, "", false },
        { { "--window" }, "", true },
        { {}, "[window]\nwindowed = true\n", true },
        { { "--fullscreen" }, "[window]\nwindowed = true\n", false },
        { { "--fullscreen", "--window" }, "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments) + " " + c.file);
        m_folder.Write("config/kabloom/settings.toml", c.file);
        // With no flag set, one of the two checks below fails in every case, so a run that never
        // reached the third frame cannot pass.
        Uint32 flags = 0;
        // The flags are read from inside the game's frames, because the session handed to the
        // callback owes its use to the run in progress and Run returns only once the game is over.
        m_onFrame = [this, &flags](const Session& session) {
            if (m_frames == 3)
                flags = SDL_GetWindowFlags(platform::SdlWindowOf(session.Window()));
        };
        QuitSoon();
        EXPECT_EQ(Run(c.arguments), 0);
        m_keys.ReleaseAll();
        EXPECT_EQ((flags & SDL_WINDOW_RESIZABLE) != 0, c.windowed);
        // SDL_WINDOW_FULLSCREEN_DESKTOP is made of more than one bit and includes
        // SDL_WINDOW_FULLSCREEN, so this is true for either kind of full screen.
        EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, !c.windowed);
    }
}

// The guide's prompt stands over the field in Ready when the command line or the settings file asks
// for it, and only then.
TEST_F(RunTest, TheGuideShowsAsTheCommandLineAndTheSettingsFileSay)
{
    testsupport::WriteGameData(m_folder);
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
        bool guide;
    };
    const std::vector<Case> cases {
        { {}, "", false },
        { { "--guide" }, "", true },
        { {}, "[display]\nguide = true\n", true },
        { {}, "[display]\nguide = false\n", false },
    };
    constexpr uint32_t kPromptEdge = 0xF6C446;  // the gold edge of the prompt, at its top left corner
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments) + " " + c.file);
        m_folder.Write("config/kabloom/settings.toml", c.file);
        uint32_t corner = 0;
        m_onFrame = [this, &corner](const Session& session) {
            // One pixel on the prompt's edge is enough to tell whether it is drawn; on a mismatch
            // the colour found there is printed in hex.
            if (m_frames == 3)
                corner = session.Screen().Front()->PixelAt(81, 201);
        };
        QuitSoon();
        EXPECT_EQ(Run(c.arguments), 0);
        m_keys.ReleaseAll();
        EXPECT_EQ(corner == kPromptEdge, c.guide) << std::hex << corner;
    }
}

// Without the option the game never writes the settings file.
TEST_F(RunTest, PlayingWritesNoSettingsFile)
{
    testsupport::WriteGameData(m_folder);
    QuitSoon();
    EXPECT_EQ(Run({}), 0);
    EXPECT_FALSE(m_folder.Exists("config"));
    // The whole log is compared, not just its ends: a missing settings file must not add a line of
    // its own after 'Game begin'.
    EXPECT_EQ(m_folder.LogMessages(), (Lines { "Game begin", "Game: Escape is press", "WindowClose", "Game end\n" }));
}

}  // namespace
