#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Keyboard.h"
#include "play/Recording.h"
#include "shell/CommandLine.h"
#include "shell/Session.h"
#include "support/Fifo.h"
#include "support/GameData.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedRun.h"
#include "support/TempAppFolder.h"

namespace {

using Lines = std::vector<std::string>;
using testing::HasSubstr;
using testing::StartsWith;

TEST(RecordReplayOptions, AreReadAndRefusedWhereTheyDoNotGoTogether)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string error;  // empty: the game plays
        std::string record;
        std::string replay;
        bool verify = false;
    };
    const std::vector<Case> cases {
        { { "--record", "run.replay" }, "", "run.replay", "" },
        { { "--record=run.replay", "--map", "lanes" }, "", "run.replay", "" },
        { { "--replay", "run.replay", "--window" }, "", "", "run.replay" },
        { { "--verify", "--replay=run.replay" }, "", "", "run.replay", true },
        { { "--record" }, "option '--record' needs the name of a file", "", "" },
        { { "--record=" }, "option '--record' needs the name of a file", "", "" },
        { { "--replay", "" }, "option '--replay' needs the name of a file", "", "" },
        { { "--replay", "--verify" }, "", "", "--verify" },  // --replay takes the next word whatever it is
        { { "--verify" }, "option '--verify' needs '--replay FILE'", "", "" },
        { { "--verify", "--record", "run.replay" }, "option '--verify' needs '--replay FILE'", "", "" },
        { { "--record", "a", "--replay", "b" }, "options '--record' and '--replay' do not go together", "", "" },
        { { "--replay", "a", "--map", "lanes" }, "option '--map' does not go with '--replay': the recording names its maps", "", "" },
        { { "--replay", "a", "--bogus" }, "unknown option '--bogus'", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.error.empty() ? CommandLine::Play : CommandLine::Error);
        EXPECT_EQ(line.error, c.error);
        if (c.error.empty()) {
            EXPECT_EQ(line.record, c.record);
            EXPECT_EQ(line.replay, c.replay);
            EXPECT_EQ(line.verify, c.verify);
        }
    }
    for (const char* part : { "--record FILE", "--replay FILE", "--replay FILE --verify", "F3 pauses" })
        EXPECT_THAT(UsageText(), HasSubstr(part));
}

struct KeyAt {
    int frame;  // after this many frames shown
    bool press;
    int key;
};

// The program run with a command line on the test data, headless, on scripted time, with keys
// pressed and released after given frames and Escape after the last one.
class RecordReplayTest : public testsupport::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        setenv("XDG_CONFIG_HOME", m_folder.PathOf("config").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        ProgramFixture::TearDown();
    }

    int Run(const std::vector<std::string>& arguments)
    {
        m_out.str("");
        m_err.str("");
        return RunKabloom(arguments, m_out, m_err);
    }

    // Plays `frames` frames; the state after each frame shown.
    std::vector<GameState> Play(const std::vector<std::string>& arguments, int frames, const std::vector<KeyAt>& keys = {})
    {
        m_out.str("");
        m_err.str("");
        std::vector<GameState> states;
        const FrameWatch watch = [&](const Session& session) {
            if (session.IsClosing())
                return;
            states.push_back(session.State());
            const int shown = static_cast<int>(states.size());
            for (const KeyAt& key : keys) {
                if (key.frame == shown)
                    key.press ? m_keys.Press(key.key) : m_keys.Release(key.key);
            }
            if (m_onFrame)
                m_onFrame(shown);
            if (shown == frames) {
                m_keys.ReleaseAll();
                m_keys.Press(platform::VK_ESCAPE);
            }
        };
        m_exitCode = RunKabloom(arguments, m_out, m_err, watch);
        m_keys.ReleaseAll();
        return states;
    }

    // A two-player game: started, red walks up and lays a bomb, green walks right; the bomb goes off.
    static std::vector<KeyAt> BusyKeys()
    {
        return {
            { 2, true, platform::VK_F2 },     { 4, false, platform::VK_F2 },
            { 5, true, platform::VK_UP },     { 40, false, platform::VK_UP },
            { 6, true, platform::VK_F },      { 30, false, platform::VK_F },
            { 42, true, platform::VK_RCONTROL }, { 44, false, platform::VK_RCONTROL },
        };
    }

    // Log messages of a run without its ending (Escape, the window closing, Game end).
    Lines PlayLines() const
    {
        Lines lines = m_folder.LogMessages();
        const Lines ending { "Game: Escape is press", "WindowClose", "Game end\n" };
        EXPECT_GE(lines.size(), ending.size());
        EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(ending.size()), lines.end()), ending);
        lines.resize(lines.size() - ending.size());
        return lines;
    }

    std::string RecordingPath() const { return m_folder.PathOf("run.replay"); }

    std::ostringstream m_out;
    std::ostringstream m_err;
    int m_exitCode = -1;
    std::function<void(int)> m_onFrame;
};

// A recording of the rules alone, with its state after every frame known: a good file and its frame count.
std::pair<std::string, size_t> RecordedBusyRun()
{
    const std::string bytes = testsupport::RecordBusyRun(300, 7);
    return { bytes, Decode(bytes).recording->frames.size() };
}

TEST_F(RecordReplayTest, VerifyTellsEveryFrameAsRecordedOrTheFirstThatIsNotOrADamagedFile)
{
    // No game data at all: verifying reads nothing but the recording.
    const auto [good, frames] = RecordedBusyRun();
    const std::string count = std::to_string(frames);
    Recording changed = *Decode(good).recording;
    changed.frames[120].hash ^= 1;
    Recording moreReadings = *Decode(good).recording;
    moreReadings.frames[50].readings.push_back(moreReadings.frames[50].now);
    // The version follows the magic line, one byte while it is small.
    std::string otherVersion = good;
    otherVersion[std::string_view("KABLOOM REPLAY\n").size()] = 3;

    struct Case {
        const char* name;
        std::string bytes;
        int exitCode;
        std::string message;  // after "kabloom: FILE: "
    };
    const std::vector<Case> cases {
        { "good", good, 0, "all " + count + " frames as recorded" },
        { "changed", Encode(changed), 1, "frame 120 of " + count + ": the state differs from the recording" },
        { "more readings", Encode(moreReadings), 1, "frame 50 of " + count + ": the game read the clock less often than recorded" },
        { "truncated", good.substr(0, good.size() - 20), 2, "damaged replay: cut short (in frame " },
        { "without its end", good.substr(0, good.size() - 1), 2, "damaged replay: cut short (in frame " + count + ")" },
        { "foreign", "\x89PNG\r\n\x1a\n" + std::string(100, '\0'), 2, "not a Kabloom replay" },
        { "empty", "", 2, "not a Kabloom replay" },
        { "another version", otherVersion, 2, "a replay of version 3, which this Kabloom cannot read (it reads versions 1 to 2)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.Write("run.replay", c.bytes);
        EXPECT_EQ(Run({ "--replay", RecordingPath(), "--verify" }), c.exitCode);
        const std::string line = "kabloom: " + RecordingPath() + ": " + c.message;
        if (c.exitCode == 0) {
            EXPECT_EQ(m_out.str(), line + "\n");
            EXPECT_EQ(m_err.str(), "");
        } else {
            const std::string told = m_err.str();
            EXPECT_THAT(told, StartsWith(line));
            EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << "one line: " << told;
            EXPECT_EQ(m_out.str(), "");
        }
    }
    EXPECT_FALSE(m_folder.Exists("gamelog.txt"));
    EXPECT_FALSE(m_folder.Exists("result.dat"));
}

// Only a plain file is read as a recording, and nothing waits for a named pipe.
TEST_F(RecordReplayTest, OnlyAPlainFileOfAtMost64MiBIsReadAsARecording)
{
    m_folder.MakeFolder("folder.replay");
    const testsupport::WatchedFifo fifo(m_folder.PathOf("pipe.replay"));
    struct Case {
        std::string file;
        std::string message;
    };
    m_folder.Write("huge.replay", "");
    std::filesystem::resize_file(m_folder.PathOf("huge.replay"), (64u << 20) + 1);
    const std::vector<Case> cases {
        { m_folder.PathOf("missing.replay"), "No such file or directory" },
        { m_folder.PathOf("folder.replay"), "not a plain file" },
        { m_folder.PathOf("pipe.replay"), "not a plain file" },
        { "/dev/zero", "not a plain file" },
        { m_folder.PathOf("huge.replay"), "larger than a recording can be (64 MiB)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (const std::vector<std::string>& arguments : { std::vector<std::string> { "--replay", c.file, "--verify" },
                                                          std::vector<std::string> { "--replay", c.file } }) {
            EXPECT_EQ(Run(arguments), 2);
            EXPECT_EQ(m_err.str(), "kabloom: " + c.file + ": " + c.message + "\n");
        }
    }
    EXPECT_FALSE(fifo.ReaderWaited());
    EXPECT_FALSE(m_folder.Exists("gamelog.txt")) << "no game began";
}

TEST_F(RecordReplayTest, ARecordedRunVerifiesAndEachFrameIsInTheFileAsSoonAsItIsPlayed)
{
    testsupport::WriteGameData(m_folder);
    std::vector<std::string> cutShort;
    m_onFrame = [&](int shown) {
        if (shown == 10 || shown == 50)
            cutShort.push_back(Decode(m_folder.Read("run.replay")).error);
    };
    const std::vector<GameState> states = Play({ "--record", RecordingPath() }, 80, BusyKeys());
    ASSERT_EQ(m_exitCode, 0) << m_err.str();
    // The first game and each frame shown, then nothing: the end is written when the run ends.
    EXPECT_EQ(cutShort, (Lines { "damaged replay: cut short (in frame 11)", "damaged replay: cut short (in frame 51)" }));

    const DecodeResult recorded = Decode(m_folder.Read("run.replay"));
    ASSERT_TRUE(recorded.recording) << recorded.error;
    // The first game, then every frame but the one that took Escape.
    EXPECT_EQ(recorded.recording->frames.size(), states.size() + 1);
    EXPECT_EQ(recorded.recording->frames.front().call, Call::NewGame);
    EXPECT_EQ(recorded.recording->frames.back().hash, HashOf(states.back()));
    EXPECT_EQ(Run({ "--replay", RecordingPath(), "--verify" }), 0);
    EXPECT_EQ(m_out.str(), "kabloom: " + RecordingPath() + ": all " + std::to_string(states.size() + 1) + " frames as recorded\n");
}

// The recording is made in place of the file that is there, and never through a link that points
// nowhere or into a named pipe.
TEST_F(RecordReplayTest, RecordWritesTheFileAsAskedButNeverThroughADanglingLinkOrIntoAPipe)
{
    testsupport::WriteGameData(m_folder);
    m_folder.Write("old.replay", std::string(100000, 'x'));
    std::filesystem::create_symlink(m_folder.PathOf("old.replay"), m_folder.PathOf("link.replay"));
    Play({ "--record", m_folder.PathOf("link.replay") }, 5);
    EXPECT_EQ(m_exitCode, 0);
    EXPECT_TRUE(Decode(m_folder.Read("old.replay")).recording) << "the file the link names, emptied and written";

    std::filesystem::create_symlink(m_folder.PathOf("nowhere/else.replay"), m_folder.PathOf("dangling.replay"));
    std::filesystem::create_symlink(m_folder.PathOf("absent.replay"), m_folder.PathOf("dangling2.replay"));
    ASSERT_EQ(mkfifo(m_folder.PathOf("pipe.replay").c_str(), 0600), 0);
    m_folder.MakeFolder("folder.replay");
    m_folder.ClearLog();
    struct Case {
        std::string file;
        std::string reason;
    };
    const std::vector<Case> cases {
        { m_folder.PathOf("dangling.replay"), "a link to a file that does not exist" },
        { m_folder.PathOf("dangling2.replay"), "a link to a file that does not exist" },
        { m_folder.PathOf("pipe.replay"), "not a plain file" },
        { m_folder.PathOf("folder.replay"), "Is a directory" },
        { m_folder.PathOf("nowhere/new.replay"), "No such file or directory" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        After(3, [this] { m_keys.Press(platform::VK_ESCAPE); });  // should a game begin after all
        EXPECT_EQ(Run({ "--record", c.file }), 1);
        m_keys.ReleaseAll();
        EXPECT_EQ(m_err.str(), "kabloom: cannot record to " + c.file + ": " + c.reason + "\n");
    }
    EXPECT_FALSE(m_folder.Exists("absent.replay"));
    EXPECT_FALSE(m_folder.Exists("nowhere"));
    EXPECT_FALSE(m_folder.Exists("gamelog.txt")) << "no game began";
}

// The playback takes the rules from the recording and the pictures from Config.xml: it tells the
// same events as the recorded run and ends in the same state, then the picture stays until Escape.
TEST_F(RecordReplayTest, ReplayPlaysTheRecordedRunAgainWithItsOwnRulesAndStaysOnItsLastFrame)
{
    testsupport::WriteGameData(m_folder);
    const std::vector<GameState> recorded = Play({ "--record", RecordingPath() }, 120, BusyKeys());
    ASSERT_EQ(m_exitCode, 0);
    const Lines recordedLines = PlayLines();
    ASSERT_THAT(recordedLines, testing::Contains("Game Start"));

    // Other rules in the local Config.xml, and another map: neither is used.
    testsupport::WriteGameData(m_folder, testsupport::Timings { 100, 900, 100, 100 }, "3\n");
    m_folder.ClearLog();
    const std::vector<GameState> replayed = Play({ "--replay", RecordingPath() }, 200);
    EXPECT_EQ(m_exitCode, 0);
    EXPECT_EQ(m_err.str(), "");
    EXPECT_EQ(PlayLines(), recordedLines);
    ASSERT_EQ(replayed.size(), 200u);
    EXPECT_EQ(replayed[150], recorded.back());
    EXPECT_EQ(replayed.back(), recorded.back()) << "the last frame stays";
    // Played at its own pace: a frame of the recording for each frame of the playback.
    EXPECT_EQ(replayed[60], recorded[60]);
}

TEST_F(RecordReplayTest, F3PausesAndResumesThePlaybackThroughTheKeyGate)
{
    testsupport::WriteGameData(m_folder);
    const std::vector<GameState> recorded = Play({ "--record", RecordingPath() }, 120, BusyKeys());
    ASSERT_EQ(m_exitCode, 0);
    m_folder.ClearLog();
    // F3 held for 10 frames is one press; a second press 30 frames later resumes.
    const std::vector<GameState> replayed = Play({ "--replay", RecordingPath() }, 220,
        { { 20, true, platform::VK_F3 }, { 30, false, platform::VK_F3 }, { 60, true, platform::VK_F3 }, { 62, false, platform::VK_F3 } });
    EXPECT_EQ(m_exitCode, 0);
    ASSERT_EQ(replayed.size(), 220u);
    EXPECT_EQ(replayed[19], recorded[19]);
    for (size_t frame = 20; frame < 60; ++frame)
        EXPECT_EQ(replayed[frame], recorded[19]) << "frame " << frame << " stands";
    EXPECT_EQ(replayed[60], recorded[20]) << "the frame that takes F3 again goes on from where the playback stood";
    EXPECT_EQ(replayed[61], recorded[21]);
    EXPECT_EQ(replayed.back(), recorded.back());
    EXPECT_THAT(m_folder.LogMessages(), testing::Not(testing::Contains("Game Pause"))) << "the game itself is not paused";
}

TEST_F(RecordReplayTest, APlaybackThatGoesOtherwiseIsToldOnceAndStopsThere)
{
    testsupport::WriteGameData(m_folder);
    const std::vector<GameState> recorded = Play({ "--record", RecordingPath() }, 100, BusyKeys());
    ASSERT_EQ(m_exitCode, 0);
    Recording recording = *Decode(m_folder.Read("run.replay")).recording;
    recording.frames[30].hash ^= 1;
    m_folder.Write("run.replay", Encode(recording));
    const std::string frames = std::to_string(recording.frames.size());
    m_folder.ClearLog();

    const std::vector<GameState> replayed = Play({ "--replay", RecordingPath() }, 150);
    EXPECT_EQ(m_exitCode, 0);
    EXPECT_EQ(m_err.str(), "kabloom: the replay stops: frame 30 of " + frames + ": the state differs from the recording\n");
    const Lines lines = m_folder.LogMessages();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Replay stops: frame 30 of " + frames + ": the state differs from the recording"), 1);
    // Frame 30 of the recording (the first game is frame 0) is the 30th frame played: it is played,
    // and nothing after it.
    EXPECT_EQ(replayed[29], recorded[29]);
    EXPECT_EQ(replayed[30], recorded[29]);
    EXPECT_EQ(replayed.back(), recorded[29]);
}

}  // namespace
