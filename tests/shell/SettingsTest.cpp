/*
 * Checks where the settings file is looked for, how its entries change a Settings value and what
 * is logged for an entry or file that is refused. Most tests pass TOML text to Load, which writes
 * it into a temporary config folder and reads it over fresh defaults, then compare the fields and
 * the log lines with what is expected. The file and the log are shared by all loads of a test, and
 * Load replaces both, so its log lines must be checked before the next call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Keyboard.h"
#include "shell/Settings.h"
#include "support/TempAppFolder.h"

namespace {

using Lines = std::vector<std::string>;
using platform::KeyFromName;

// Compares field by field with a default-constructed Settings. The expectations do not stop at the
// first difference, so one run shows each field that went wrong. A field added to Settings is
// checked by the tests that rely on this helper only once it has a line here.
void ExpectDefaults(const Settings& settings)
{
    const Settings defaults;
    EXPECT_EQ(settings.windowed, defaults.windowed);
    EXPECT_EQ(settings.volume, defaults.volume);
    EXPECT_EQ(settings.muted, defaults.muted);
    EXPECT_EQ(settings.guide, defaults.guide);
    EXPECT_EQ(settings.keys.twoPlayersRed, defaults.keys.twoPlayersRed);
    EXPECT_EQ(settings.keys.twoPlayersGreen, defaults.keys.twoPlayersGreen);
    EXPECT_EQ(settings.keys.computerRed, defaults.keys.computerRed);
    EXPECT_EQ(settings.language, defaults.language);
    EXPECT_EQ(settings.opponent, defaults.opponent);
    EXPECT_EQ(settings.level, defaults.level);
    EXPECT_EQ(settings.match, defaults.match);
}

// The settings file of a test lives in its own folder, named by XDG_CONFIG_HOME while the test runs.
class SettingsTest : public testing::Test {
protected:
    // SettingsPath appends kabloom/settings.toml to this folder, which is why the helpers below
    // write to config/kabloom/settings.toml. The last argument replaces a value the environment
    // already had.
    void SetUp() override { setenv("XDG_CONFIG_HOME", m_folder.PathOf("config").c_str(), 1); }
    // Removes the variable instead of restoring an earlier value, so a later test in the same
    // process starts without it.
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    // Returns what the text makes of a fresh Settings, so a field the text does not set holds its
    // default. A test may call it repeatedly: no entry of an earlier text carries over.
    Settings Load(const std::string& text)
    {
        m_folder.Write("config/kabloom/settings.toml", text);
        // Cleared just before loading, so LogLines afterwards tells only what this text caused.
        m_folder.ClearLog();
        Settings settings;
        LoadSettings(SettingsPath(), settings);
        return settings;
    }
    // The file, read over values unlike every default, brings back every default without a word.
    void ExpectEveryDefaultFrom(const std::string& text)
    {
        // The log is not cleared here: the silence checked at the end covers the test from its
        // start.
        m_folder.Write("config/kabloom/settings.toml", text);
        Settings settings;
        // Each value here must differ from its default, such as volume 3 against 100, wins 4
        // against 0 and round seconds 9 against 120. If a default is changed to the value used
        // here, an entry missing from the text would no longer be noticed.
        settings.windowed = true;
        settings.volume = 3;
        settings.muted = true;
        settings.language = "en";
        settings.match = MatchRules{ .wins = 4, .roundSeconds = 9 };
        settings.guide = true;
        // No default uses Z, so an action the text leaves out keeps Z and fails the comparison,
        // whichever of the three key sets it belongs to.
        for (PlayerKeys* keys : { &settings.keys.twoPlayersRed, &settings.keys.twoPlayersGreen, &settings.keys.computerRed })
            keys->fill(KeyFromName("Z"));
        settings.opponent = Opponent::Bomber;
        settings.level = BomberLevel::Hard;
        LoadSettings(SettingsPath(), settings);
        ExpectDefaults(settings);
        EXPECT_EQ(LogLines(), Lines {});
    }
    // A log file that does not exist counts as no lines, so a test can compare with an empty list
    // whether or not anything has been logged.
    Lines LogLines() const { return m_folder.Exists("gamelog.txt") ? m_folder.LogMessages() : Lines {}; }

    // GoogleTest builds a new fixture object for each test, so the folder, its settings file and
    // its log are not shared between tests. It exists before SetUp asks for its path.
    testsupport::TempAppFolder m_folder;
};


// Uses no fixture, since it sets both variables itself. The steps build on each other: each takes
// away the source that answered before, until none is left.
TEST(SettingsPath, ConfigFolderElseHomeElseNone)
{
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(SettingsPath(), "/cfg/kabloom/settings.toml");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // only an absolute folder counts
    EXPECT_EQ(SettingsPath(), "/home/someone/.config/kabloom/settings.toml");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsPath(), "/home/someone/.config/kabloom/settings.toml");
    // With neither variable set the path is empty. LoadSettings accepts that as no file at all, as
    // the missing-file test below shows.
    unsetenv("HOME");
    EXPECT_EQ(SettingsPath(), "");
}

// Spells the keys out rather than comparing with another default-constructed Settings. The other
// tests take their expectations from the defaults and would follow a changed key without failing;
// this one does not.
TEST_F(SettingsTest, DefaultsAreTheKeysTheGameHasAlwaysHad)
{
    const Settings settings;
    // The order is up, down, left, right, bomb, the order the Action constants index. The final 0
    // only holds the place of the bomb key, which each copy fills in below.
    const PlayerKeys arrows { KeyFromName("Up"), KeyFromName("Down"), KeyFromName("Left"), KeyFromName("Right"), 0 };
    PlayerKeys red = arrows;
    red[ActionBomb] = KeyFromName("Right Ctrl");
    PlayerKeys alone = arrows;
    // Space is also the green player's bomb key. That is no clash, because this set is used
    // against the computer and green's only with two players.
    alone[ActionBomb] = KeyFromName("Space");
    const PlayerKeys green { KeyFromName("E"), KeyFromName("D"), KeyFromName("S"), KeyFromName("F"), KeyFromName("Space") };
    EXPECT_EQ(settings.keys.twoPlayersRed, red);
    EXPECT_EQ(settings.keys.twoPlayersGreen, green);
    EXPECT_EQ(settings.keys.computerRed, alone);
    EXPECT_FALSE(settings.windowed);
    EXPECT_EQ(settings.volume, 100);
    EXPECT_FALSE(settings.muted);
}

TEST_F(SettingsTest, MissingFileChangesNothingAndLogsNothing)
{
    Settings settings;
    // A value other than the default 100 tells a load that leaves the settings alone from one that
    // resets them.
    settings.volume = 7;
    LoadSettings(SettingsPath(), settings);
    LoadSettings("", settings);
    EXPECT_EQ(settings.volume, 7);
    // Stricter than an empty LogLines, which would also accept a log file without messages. The
    // next check shows that looking for the file does not create its folder.
    EXPECT_FALSE(m_folder.Exists("gamelog.txt"));
    EXPECT_FALSE(m_folder.Exists("config"));
}

// The written defaults name every entry: read over other values, they bring back every default.
TEST_F(SettingsTest, DefaultTextSetsEveryEntryToItsDefault)
{
    ExpectEveryDefaultFrom(DefaultSettingsText());
}

// The README shows the file with every default.
TEST_F(SettingsTest, ReadmeShowsTheDefaults)
{
    // The macro must be a string literal, as it is joined to the file name at compile time.
    std::ifstream readme(KABLOOM_SOURCE_DIR "/README.md");
    // The extra parentheses around the first iterator keep the line from being parsed as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    // The opening fence with its line break is 8 characters, hence the 8 below. With start at 100
    // and the closing fence at 300, the text begins at 108 and is 192 characters long. Only the
    // first toml block is used. A README that cannot be opened gives an empty text and stops at
    // the assertion.
    const size_t start = text.find("```toml\n");
    ASSERT_NE(start, std::string::npos);
    const size_t end = text.find("```", start + 8);
    ASSERT_NE(end, std::string::npos);
    ExpectEveryDefaultFrom(text.substr(start + 8, end - start - 8));
}

TEST_F(SettingsTest, OwnValuesAreRead)
{
    // Includes values at the edge of their ranges: volume 0, wins 9 and round seconds 0 are
    // accepted, while the next test refuses 101, 10 and 3601. The lower-case "left ctrl" must give
    // the same key as "Left Ctrl".
    const Settings settings = Load(
        "[window]\nwindowed = true\n"
        "[sound]\nvolume = 0\nmuted = true\n"
        "[display]\nguide = true\nlanguage = \"en\"\n"
        "[keys.two_players.red]\nbomb = \"left ctrl\"\n"
        "[keys.two_players.green]\nup = \"W\"\nleft = \"A\"\n"
        "[keys.against_computer.red]\nbomb = \"Return\"\nright = \"Keypad 6\"\n"
        "[opponent]\nkind = \"bomber\"\nlevel = \"easy\"\n"
        "[match]\nwins = 9\nround_seconds = 0\n");
    EXPECT_TRUE(settings.windowed);
    EXPECT_EQ(settings.language, "en");
    EXPECT_EQ(settings.opponent, Opponent::Bomber);
    EXPECT_EQ(settings.level, BomberLevel::Easy);
    // The parentheses keep the preprocessor from taking the comma inside the braces as the start
    // of another macro argument.
    EXPECT_EQ(settings.match, (MatchRules{ .wins = 9, .roundSeconds = 0 }));
    // a language of its own, with its country: what its catalogue holds is for the game to find
    EXPECT_EQ(Load("[display]\nlanguage = \"pt_BR\"\n").language, "pt_BR");
    EXPECT_EQ(settings.volume, 0);
    EXPECT_TRUE(settings.muted);
    EXPECT_TRUE(settings.guide);
    const Settings defaults;
    // Each expected set starts from the defaults and changes just the keys named in the file, so
    // the comparison also shows that a table with some entries leaves its other actions alone.
    PlayerKeys red = defaults.keys.twoPlayersRed;
    red[ActionBomb] = KeyFromName("Left Ctrl");
    PlayerKeys green = defaults.keys.twoPlayersGreen;
    green[ActionUp] = KeyFromName("W");
    green[ActionLeft] = KeyFromName("A");
    PlayerKeys alone = defaults.keys.computerRed;
    alone[ActionBomb] = KeyFromName("Return");
    alone[ActionRight] = KeyFromName("Keypad 6");
    EXPECT_EQ(settings.keys.twoPlayersRed, red);
    EXPECT_EQ(settings.keys.twoPlayersGreen, green);
    EXPECT_EQ(settings.keys.computerRed, alone);
    EXPECT_EQ(LogLines(), Lines {});
}

// Each bad entry logs one line naming it and the default it keeps; the good entries around it count.
TEST_F(SettingsTest, BadOrUnknownEntryLogsOneLineAndKeepsTheDefault)
{
    // The file is a whole settings text with one fault, and the line is the complete message, so a
    // change of wording must be made here too.
    struct Case {
        std::string file;
        // An unknown table is reported once under its own name, not again for what it holds:
        // keys.against_computer.green gives one line although it contains a bomb entry.
        std::string line;
    };
    const std::vector<Case> cases {
        { "[window]\nwindowed = \"yes\"\n", "Settings: window.windowed = \"yes\" is not true or false, using false" },
        { "[sound]\nvolume = 101\n", "Settings: sound.volume = 101 is not a whole number from 0 to 100, using 100" },
        { "[sound]\nvolume = -1\n", "Settings: sound.volume = -1 is not a whole number from 0 to 100, using 100" },
        { "[sound]\nvolume = 50.5\n", "Settings: sound.volume = 50.5 is not a whole number from 0 to 100, using 100" },
        { "[sound]\nmuted = 1\n", "Settings: sound.muted = 1 is not true or false, using false" },
        { "[keys.two_players.red]\nbomb = \"Rigt Ctrl\"\n",
          "Settings: keys.two_players.red.bomb = \"Rigt Ctrl\" names no key, using \"Right Ctrl\"" },
        { "[keys.two_players.green]\nup = 5\n", "Settings: keys.two_players.green.up = 5 names no key, using \"E\"" },
        { "[keys.two_players.green]\nup = \"\"\n", "Settings: keys.two_players.green.up = \"\" names no key, using \"E\"" },
        { "[keys.against_computer.red]\nbomb = \"F2\"\n",
          "Settings: keys.against_computer.red.bomb = \"F2\" is a key of the game itself, using \"Space\"" },
        { "[keys.two_players.green]\nup = \"m\"\n",
          "Settings: keys.two_players.green.up = \"m\" is a key of the game itself, using \"E\"" },
        { "[keys.two_players.red]\nup = \"escape\"\n",
          "Settings: keys.two_players.red.up = \"escape\" is a key of the game itself, using \"Up\"" },
        { "[keys.against_computer.green]\nbomb = \"A\"\n", "Settings: unknown entry keys.against_computer.green, ignored" },
        { "[keys.two_players.red]\njump = \"A\"\n", "Settings: unknown entry keys.two_players.red.jump, ignored" },
        { "[keys.three_players]\n", "Settings: unknown entry keys.three_players, ignored" },
        { "colour = \"red\"\n", "Settings: unknown entry colour, ignored" },
        // a language names a folder of locale/, and nothing beside it
        { "[display]\nlanguage = \"../en\"\n", "Settings: display.language = \"../en\" is not a language name, using \"zh\"" },
        { "[display]\nlanguage = \"English\"\n", "Settings: display.language = \"English\" is not a language name, using \"zh\"" },
        { "[display]\nlanguage = \"e\"\n", "Settings: display.language = \"e\" is not a language name, using \"zh\"" },
        { "[display]\nlanguage = \"en_us\"\n", "Settings: display.language = \"en_us\" is not a language name, using \"zh\"" },
        { "[display]\nlanguage = \"en_\"\n", "Settings: display.language = \"en_\" is not a language name, using \"zh\"" },
        { "[display]\nlanguage = \"\"\n", "Settings: display.language = \"\" is not a language name, using \"zh\"" },
        { "[display]\nlanguage = 1\n", "Settings: display.language = 1 is not a language name, using \"zh\"" },
        { "[display]\nfont = \"big\"\n", "Settings: unknown entry display.font, ignored" },
        { "[opponent]\nkind = \"robot\"\n", "Settings: opponent.kind = \"robot\" is not \"chaser\" or \"bomber\", using chaser" },
        { "[opponent]\nkind = 1\n", "Settings: opponent.kind = 1 is not \"chaser\" or \"bomber\", using chaser" },
        { "[opponent]\nlevel = \"Hard\"\n",
          "Settings: opponent.level = \"Hard\" is not \"easy\", \"normal\" or \"hard\", using normal" },
        { "[opponent]\nspeed = 2\n", "Settings: unknown entry opponent.speed, ignored" },
        { "[match]\nwins = 10\n", "Settings: match.wins = 10 is not a whole number from 0 to 9, using 0" },
        { "[match]\nwins = -1\n", "Settings: match.wins = -1 is not a whole number from 0 to 9, using 0" },
        { "[match]\nround_seconds = 1.5\n",
          "Settings: match.round_seconds = 1.5 is not a whole number from 0 to 3600, using 120" },
        { "[match]\nround_seconds = 3601\n",
          "Settings: match.round_seconds = 3601 is not a whole number from 0 to 3600, using 120" },
        { "[match]\nrounds = 3\n", "Settings: unknown entry match.rounds, ignored" },
        { "window = 3\n", "Settings: window = 3 is not a table, using the defaults of window" },
        { "[keys]\ntwo_players = [1, 2]\n", "Settings: keys.two_players = an array is not a table, using the defaults of keys.two_players" },
        { "[window]\nwindowed = \"\xE7\xAA\x97\"\n", "Settings: window.windowed = \"???\" is not true or false, using false" },
        { "[keys.two_players.red]\nbomb = \"f11\"\n",
          "Settings: keys.two_players.red.bomb = \"f11\" is a key of the game itself, using \"Right Ctrl\"" },
        // a name of the file is shown as a value is: it can neither end a line of the log nor forge one
        { "[sound]\n\"x\\r\\n2026-01-01 00:00:00   Game end\\r\\n\" = 1\n",
          "Settings: unknown entry sound.x??2026-01-01 00:00:00   Game end??, ignored" },
        { "\"\\u001b[2J\\u0000\\u202e\" = 1\n", "Settings: unknown entry ?[2J????, ignored" },
        { "[window]\n\"" + std::string(50, 'w') + "\" = 1\n", "Settings: unknown entry window." + std::string(40, 'w') + "..., ignored" },
    };
    for (const Case& c : cases) {
        // The failing checks sit in a shared helper, whose position does not tell the case; the
        // trace adds the text that was loaded.
        SCOPED_TRACE(c.file);
        ExpectDefaults(Load(c.file));
        // Comparing the whole list fails on a second message as well as on a missing one.
        EXPECT_EQ(LogLines(), Lines { c.line });
    }
}

// A key can do one thing in a mode: the entry of the file that would give it a second action keeps its
// default instead, the later one when both are in the file.
TEST_F(SettingsTest, KeyOfTwoActionsOfAModeKeepsTheDefaultOfTheEntry)
{
    const Settings defaults;
    // Space is green's bomb key by default, and only red's entry comes from the file, so red's
    // gives way and returns to Right Ctrl.
    Settings settings = Load("[keys.two_players.red]\nbomb = \"Space\"\n");
    EXPECT_EQ(settings.keys.twoPlayersRed, defaults.keys.twoPlayersRed);
    EXPECT_EQ(LogLines(), Lines { "Settings: keys.two_players.red.bomb = \"Space\" is also the key of "
                                  "keys.two_players.green.bomb, using \"Right Ctrl\"" });

    // Both entries come from the file and ask for W: up keeps it, and down returns to D.
    settings = Load("[keys.two_players.green]\nup = \"W\"\ndown = \"W\"\n");
    EXPECT_EQ(settings.keys.twoPlayersGreen[ActionUp], KeyFromName("W"));
    EXPECT_EQ(settings.keys.twoPlayersGreen[ActionDown], KeyFromName("D"));
    EXPECT_EQ(LogLines(), Lines { "Settings: keys.two_players.green.down = \"W\" is also the key of "
                                  "keys.two_players.green.up, using \"D\"" });

    // the default it goes back to may clash in turn with another entry of the file
    settings = Load("[keys.two_players.red]\nleft = \"E\"\nup = \"W\"\n[keys.two_players.green]\nup = \"W\"\n");
    // Traced: green's up loses W to red's up and returns to E. Red's left had taken E from the
    // file, so it now clashes with a default and returns to Left. Clashes must therefore be looked
    // for again after each fallback; a single pass would leave E with two actions.
    EXPECT_EQ(settings.keys.twoPlayersRed[ActionUp], KeyFromName("W"));
    EXPECT_EQ(settings.keys.twoPlayersRed[ActionLeft], KeyFromName("Left"));
    EXPECT_EQ(settings.keys.twoPlayersGreen, defaults.keys.twoPlayersGreen);
    // The order of the lines follows the order in which the clashes were settled, the second
    // arising from the first.
    EXPECT_EQ(LogLines(), (Lines { "Settings: keys.two_players.green.up = \"W\" is also the key of keys.two_players.red.up, using \"E\"",
                                   "Settings: keys.two_players.red.left = \"E\" is also the key of keys.two_players.green.up, using \"Left\"" }));

    // swapped keys, within a player or between the players, and a key of the other mode, are no clash
    settings = Load("[keys.two_players.red]\nup = \"Down\"\ndown = \"Up\"\nbomb = \"Space\"\n"
                    "[keys.two_players.green]\nbomb = \"Right Ctrl\"\n"
                    "[keys.against_computer.red]\nup = \"E\"\nbomb = \"Right Ctrl\"\n");
    // Red's up takes Down, which is the default of red's down. This works only if clashes are
    // judged after all entries have been read; judged one at a time, the first half of a swap
    // would be refused.
    EXPECT_EQ(settings.keys.twoPlayersRed[ActionUp], KeyFromName("Down"));
    EXPECT_EQ(settings.keys.twoPlayersRed[ActionDown], KeyFromName("Up"));
    EXPECT_EQ(settings.keys.computerRed[ActionUp], KeyFromName("E"));
    EXPECT_EQ(settings.keys.computerRed[ActionBomb], KeyFromName("Right Ctrl"));
    EXPECT_EQ(settings.keys.twoPlayersGreen[ActionBomb], KeyFromName("Right Ctrl"));
    EXPECT_EQ(LogLines(), Lines {});
}

// Alt+Enter switches the screen: two keys of a mode that make it would switch it in play, so the entry
// of the file that makes it keeps its default, as in a clash.
TEST_F(SettingsTest, KeysThatMakeAltEnterInAModeKeepTheDefaultOfTheEntry)
{
    const Settings defaults;
    // Neither key is refused alone. Red keeps Left Alt and green's Return goes back to Space, and
    // the message names both entries, since either could be changed to solve it.
    Settings settings = Load("[keys.two_players.red]\nbomb = \"Left Alt\"\n[keys.two_players.green]\nbomb = \"Return\"\n");
    EXPECT_EQ(settings.keys.twoPlayersRed[ActionBomb], KeyFromName("Left Alt"));
    EXPECT_EQ(settings.keys.twoPlayersGreen, defaults.keys.twoPlayersGreen);
    EXPECT_EQ(LogLines(), Lines { "Settings: keys.two_players.green.bomb = \"Return\" makes Alt+Enter with "
                                  "keys.two_players.red.bomb = \"Left Alt\", using \"Space\"" });

    // Keypad Enter counts as Enter and Right Alt as Alt. Here bomb is written before up, yet bomb
    // gives way, so the order of the lines in the file does not decide it.
    settings = Load("[keys.against_computer.red]\nbomb = \"Keypad Enter\"\nup = \"Right Alt\"\n");
    EXPECT_EQ(settings.keys.computerRed[ActionUp], KeyFromName("Right Alt"));
    EXPECT_EQ(settings.keys.computerRed[ActionBomb], KeyFromName("Space"));
    EXPECT_EQ(LogLines(), Lines { "Settings: keys.against_computer.red.bomb = \"Keypad Enter\" makes Alt+Enter with "
                                  "keys.against_computer.red.up = \"Right Alt\", using \"Space\"" });

    // Alt and Enter in different modes are never held together
    settings = Load("[keys.two_players.red]\nbomb = \"Left Alt\"\n[keys.against_computer.red]\nbomb = \"Return\"\n");
    // Each mode has only one half of the combination, so both entries are kept and nothing is
    // logged.
    EXPECT_EQ(settings.keys.twoPlayersRed[ActionBomb], KeyFromName("Left Alt"));
    EXPECT_EQ(settings.keys.computerRed[ActionBomb], KeyFromName("Return"));
    EXPECT_EQ(LogLines(), Lines {});
}

TEST_F(SettingsTest, GoodEntriesBesideABadOneCount)
{
    // Each of the two tables holds one bad and one good entry, the bad one first, so a reader that
    // gave up on a table at its first fault would miss muted and up.
    const Settings settings = Load("[sound]\nvolume = 500\nmuted = true\n[keys.two_players.red]\nbomb = \"Nokey\"\nup = \"W\"\n");
    EXPECT_EQ(settings.volume, 100);
    EXPECT_TRUE(settings.muted);
    EXPECT_EQ(settings.keys.twoPlayersRed[ActionBomb], KeyFromName("Right Ctrl"));
    EXPECT_EQ(settings.keys.twoPlayersRed[ActionUp], KeyFromName("W"));
    // Only the number of messages is checked, one for each bad entry; their wording is covered by
    // the table of cases above.
    EXPECT_EQ(LogLines().size(), 2u);
}

TEST_F(SettingsTest, FileThatDoesNotParseKeepsEveryDefault)
{
    // The third line lacks its closing bracket. The volume of 10 on the second line is well
    // formed, yet it must not take effect: a file that fails to parse is dropped whole, not used
    // up to the error.
    const Settings settings = Load("[sound]\nvolume = 10\n[window\nwindowed = true\n");
    ExpectDefaults(settings);
    const Lines lines = LogLines();
    // Must stop the test on failure, because the checks below read the first element.
    ASSERT_EQ(lines.size(), 1u);
    // Only the start with path and line number and the ending are fixed; the reason between them
    // is left open.
    EXPECT_THAT(lines[0], testing::StartsWith("Settings: " + SettingsPath() + " line 3: "));
    EXPECT_THAT(lines[0], testing::EndsWith(", using every default"));

}

// A folder, a device (which might never end) or a huge file in the settings file's place is not read.
TEST_F(SettingsTest, OnlyAPlainFileOfSensibleSizeIsRead)
{
    m_folder.MakeFolder("config/folder");
    // The link is judged by what it leads to, so a device behind an ordinary name is refused too.
    std::filesystem::create_symlink("/dev/zero", m_folder.PathOf("config/zero"));
    // The two settings lines take 19 bytes and the final line break 1. With 65536 filler
    // characters the file has 65556 bytes, 20 over the limit; with 20 fewer, the next file has
    // exactly 65536. The filler is a TOML comment, so size alone decides.
    m_folder.Write("config/huge", "[sound]\nvolume = 5\n" + std::string(65536, '#') + "\n");
    m_folder.Write("config/large", "[sound]\nvolume = 5\n" + std::string(65536 - 20, '#') + "\n");
    // Guards the arithmetic above: if the text is edited without adjusting the filler, the test
    // stops here instead of checking some other size.
    ASSERT_EQ(std::filesystem::file_size(m_folder.PathOf("config/large")), 65536u);
    struct Case {
        std::string name;
        std::string line;
    };
    const std::vector<Case> cases {
        { "folder", "Settings: " + m_folder.PathOf("config/folder") + " is not a file, using every default" },
        { "zero", "Settings: " + m_folder.PathOf("config/zero") + " is not a file, using every default" },
        { "huge", "Settings: " + m_folder.PathOf("config/huge") + " is larger than 65536 bytes, using every default" },
    };
    for (const Case& c : cases) {
        // These files have names of their own and are loaded by path, without the Load helper, so
        // the log has to be cleared here for each case.
        m_folder.ClearLog();
        Settings settings;
        LoadSettings(m_folder.PathOf("config/" + c.name), settings);
        ExpectDefaults(settings);
        EXPECT_EQ(LogLines(), Lines { c.line });
    }
    Settings large;
    m_folder.ClearLog();
    LoadSettings(m_folder.PathOf("config/large"), large);
    // The default is 100, so 5 can only have come from the file.
    EXPECT_EQ(large.volume, 5) << "a file of exactly the largest size is read";
    EXPECT_EQ(LogLines(), Lines {});
}

// A settings file that cannot even be looked at is not a missing one: it is told, as a file that
// cannot be used is.
TEST_F(SettingsTest, ALoopOfLinksIsToldAndEveryDefaultKept)
{
    // The folder has to exist before a link can be made in it. The Load helper is not used, as it
    // would write an ordinary file at this path.
    m_folder.MakeFolder("config/kabloom");
    const std::string path = SettingsPath();
    // The link points to itself, so following it never reaches a file and the system gives up with
    // an error other than "not found".
    std::filesystem::create_symlink(path, path);
    Settings settings;
    LoadSettings(path, settings);
    ExpectDefaults(settings);
    // The text in parentheses is the system's own message for that error, so this expectation
    // depends on its wording.
    EXPECT_EQ(LogLines(), Lines { "Settings: " + path + " cannot be read (Too many levels of symbolic links), using every default" });

    // a link to nowhere is a missing file, and so is a file where the folder should be
    std::filesystem::remove(path);
    // Removing the path took away the link itself, which frees the name for this one.
    std::filesystem::create_symlink(m_folder.PathOf("nowhere"), path);
    // Drops the line about the loop, so the empty log expected at the end speaks for both loads
    // that follow.
    m_folder.ClearLog();
    LoadSettings(path, settings);
    LoadSettings(m_folder.PathOf("config/kabloom/settings.toml/settings.toml"), settings);
    EXPECT_EQ(LogLines(), Lines {});
}

}  // namespace
