/*
 * Each failure case starts from complete game data, spoils one thing and then starts the sound,
 * which must refuse, log one line and leave later plays without effect. The audio driver is picked
 * through environment variables, which outlive a test in the same process, so tests that change
 * them put the dummy driver back. The remaining tests cover a good start, where the log stays
 * unwritten and starts are counted per cue.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "sound/Sound.h"
#include "support/GameData.h"
#include "support/TempAppFolder.h"

// Without a device, with a sound missing or broken, or when the mixer cannot start: one line in the
// log, and silence.

namespace {

using Lines = std::vector<std::string>;
using testsupport::TempAppFolder;

struct Case {
    const char* name;
    // Runs after the game data is written and before the sound starts; it may change the
    // environment as well as the folder.
    std::function<void(const TempAppFolder&)> spoil;
    std::string line;  // the log line, or its beginning when it ends in "..."
};

class SoundOff : public testing::TestWithParam<Case> {
protected:
    // Runs after a failed assertion too, so the driver name set by the case without a device can't
    // leak into later tests.
    void TearDown() override
    {
        Sound_Free();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    TempAppFolder m_folder;
};

TEST_P(SoundOff, WritesOneLineAndStaysSilent)
{
    const Case& c = GetParam();
    testsupport::WriteGameData(m_folder);
    c.spoil(m_folder);

    EXPECT_FALSE(Sound_Init(100, false));
    const Lines lines = m_folder.LogMessages();
    // Stops here on any other count, since `lines[0]` is read below.
    ASSERT_EQ(lines.size(), 1u);
    if (c.line.ends_with("...")) {
        EXPECT_TRUE(lines[0].starts_with(c.line.substr(0, c.line.size() - 3))) << lines[0];
        // The pattern's three dots count in its length, so a reason needs at least four
        // characters: the beginning "Sound off: no audio device: " has 28, the pattern 31, and the
        // line must have 32 or more.
        EXPECT_GT(lines[0].size(), c.line.size()) << "no reason given";
    } else {
        EXPECT_EQ(lines[0], c.line);
    }
    EXPECT_FALSE(platform::IsAudioOpen());
    Sound_Play(Cue::Blast);
    // A play while the sound is off is not counted as a start.
    EXPECT_EQ(Sound_Starts(Cue::Blast), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SoundOff,
    testing::Values(
        Case { "NoDevice", [](const TempAppFolder&) { setenv("SDL_AUDIODRIVER", "nosuchdevice", 1); },
               "Sound off: no audio device: ..." },
        Case { "MissingSound", [](const TempAppFolder& folder) { std::remove(folder.PathOf("Sound/blast.wav").c_str()); },
               "Sound off: Sound/blast.wav cannot be read" },
        Case { "NoSoundFolder", [](const TempAppFolder& folder) {
                   // A folder can be removed only when empty, so the files go first. Every sound
                   // is then missing, yet the log must name just one.
                   for (int cue = 0; cue < kCueCount; ++cue)
                       std::remove(folder.PathOf(std::string("Sound/") + SoundFileOf(static_cast<Cue>(cue))).c_str());
                   std::remove(folder.PathOf("Sound").c_str());
               },
               "Sound off: Sound/start.wav cannot be read" },
        Case { "SoundIsAFolder", [](const TempAppFolder& folder) {
                   std::remove(folder.PathOf("Sound/hit.wav").c_str());
                   folder.MakeFolder("Sound/hit.wav");
               },
               "Sound off: Sound/hit.wav cannot be read" },
        Case { "SoundIsANamedPipe", [](const TempAppFolder& folder) {
                   std::remove(folder.PathOf("Sound/pause.wav").c_str());
                   // Opening a pipe for plain reading waits for a writer, and none ever comes
                   // here, so the start has to turn it down without such a wait.
                   mkfifo(folder.PathOf("Sound/pause.wav").c_str(), 0600);
               },
               "Sound off: Sound/pause.wav cannot be read" },
        Case { "BrokenSound", [](const TempAppFolder& folder) { folder.Write("Sound/lay.wav", "not a sound at all"); },
               "Sound off: Sound/lay.wav is not a WAV file" },
        Case { "CutShort", [](const TempAppFolder& folder) {
                   // The first half keeps the header, whose sound chunk still states its full
                   // length and so claims more bytes than are left.
                   const std::string whole = folder.Read("Sound/win.wav");
                   folder.Write("Sound/win.wav", whole.substr(0, whole.size() / 2));
               },
               "Sound off: Sound/win.wav has a chunk reaching past its end" }),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// SDL's disk driver would open a named pipe for writing and wait there for a reader for good; the test
// holds a reader open, so that a mixer that opens it fails the test instead of hanging it.
TEST(SoundOffDisk, AnOutputFileThatIsNoPlainFileIsOneLine)
{
    TempAppFolder folder;
    testsupport::WriteGameData(folder);
    const std::string pipe = folder.PathOf("output.raw");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Without O_NONBLOCK this open would itself wait for a writer.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
    // Kept until the driver is reset and the reader closed, so the checks come after the cleanup.
    const bool on = Sound_Init(100, false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Sound_Free();
    close(reader);
    EXPECT_FALSE(on);
    // Comparing the whole list also proves that no second line was written.
    EXPECT_EQ(folder.LogMessages(), Lines { "Sound off: the disk audio file " + pipe + " is not a plain file" });
}

TEST(SoundOn, LoadsEverySoundWithoutALineAndPlaysThem)
{
    TempAppFolder folder;
    testsupport::WriteGameData(folder);
    ASSERT_TRUE(Sound_Init(100, false));
    EXPECT_FALSE(folder.Exists("gamelog.txt"));
    Sound_Play(Cue::Won);
    Sound_Play(Cue::Won);
    EXPECT_EQ(Sound_Starts(Cue::Won), 2);
    EXPECT_EQ(Sound_Starts(Cue::Drawn), 0);
    // a start again begins from nothing
    Sound_Free();
    ASSERT_TRUE(Sound_Init(100, false));
    EXPECT_EQ(Sound_Starts(Cue::Won), 0);
    Sound_Free();
}

TEST(SoundOn, ManyAtOnceAllStart)
{
    TempAppFolder folder;
    testsupport::WriteGameData(folder);
    ASSERT_TRUE(Sound_Init(100, false));
    // No waiting between the plays: forty starts in a row must all be counted, with none refused
    // for the number already begun. This checks the count, not what is heard.
    for (int i = 0; i < 40; ++i)
        Sound_Play(Cue::Blast);
    EXPECT_EQ(Sound_Starts(Cue::Blast), 40);
    Sound_Free();
}

}  // namespace
