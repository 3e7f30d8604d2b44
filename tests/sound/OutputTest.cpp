#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "sound/Sound.h"
#include "support/GameFixture.h"

// What comes out of the mixer in a scripted game with the shipped sounds, written to a file by SDL's
// disk audio driver. The game's clock is held behind the mixer's output: a frame never runs before
// the mixer has put out the sound up to that frame's time, so a stretch of game time is at least as
// long in the output. Each moment is placed in the output by the mixer's own count of frames, read
// before and after the game frame of that moment, never by the time of day.

namespace {

using namespace platform;
using testsupport::MapWith;
namespace fs = std::filesystem;

constexpr uint64_t kPerMs = kAudioRate / 1000;  // output frames in a millisecond, near enough
constexpr uint64_t kTwoFrames = 60 * kPerMs;    // two game frames
constexpr uint64_t kMixBuffer = 512;            // the most a start waits for the mixer
constexpr float kHeard = 0.02f;                 // about -34 dB
constexpr float kSilent = 1e-4f;                // -80 dB
constexpr float kCeiling = 0.891f;

struct Moment {
    uint64_t from;  // the output frame reached before the game frame of the moment
    uint64_t to;    // and after it
};

class Output : public testsupport::GameFixture {
protected:
    void StartHeard(int volume, bool muted, const testsupport::Timings& timings, const std::string& mapText)
    {
        StartGame(timings, mapText);
        fs::copy(fs::path(KABLOOM_DATA_DIR) / "Sound", folder.PathOf("Sound"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", folder.PathOf("output.raw").c_str(), 1);
        const bool on = Sound_Init(volume, muted);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(on);
        const uint32_t start = clock.now;
        clock.onIdle = [this, start] {
            while (MixedFrames() < static_cast<uint64_t>(clock.now - start) * kAudioRate / 1000)
                SDL_Delay(1);
        };
    }
    void TearDown() override
    {
        Sound_Free();
        GameFixture::TearDown();
    }

    // The frame of a moment, placed in the output.
    Moment FrameOfMoment()
    {
        const uint64_t from = MixedFrames();
        m_lastFrameStart = clock.now;
        Frame();
        return { from, MixedFrames() };
    }
    Moment TapOfMoment(int key)
    {
        keyboard.Press(key);
        const Moment moment = FrameOfMoment();
        keyboard.Release(key);
        return moment;
    }
    // Runs game frames for `ms` of game time.
    void Wait(uint32_t ms)
    {
        const uint32_t end = clock.now + ms;
        while (clock.now < end)
            Frame();
    }
    // Runs frames up to the one in which `happened` first holds, and places it.
    template <class Condition>
    Moment RunUntil(Condition happened)
    {
        for (int frames = 0; frames < 1000; ++frames) {
            const Moment moment = FrameOfMoment();
            if (happened())
                return moment;
        }
        ADD_FAILURE() << "the moment never came";
        return {};
    }

    // Closes the mixer and reads what it put out.
    void Finish()
    {
        Sound_Free();
        const uint64_t mixed = MixedFrames();  // final once the mixer is closed
        std::ifstream in(folder.PathOf("output.raw"), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        m_output.resize(bytes.size() / (2 * sizeof(float)));
        std::memcpy(m_output.data(), bytes.data(), m_output.size() * 2 * sizeof(float));
        // the placing of moments rests on this: the file holds what the mixer counted from its first frame
        // on; only the last buffer may still have been on its way to the file when the mixer closed
        ASSERT_LE(m_output.size(), mixed);
        ASSERT_GE(m_output.size() + kAudioBufferFrames, mixed);
    }
    struct StereoFrame {
        float left;
        float right;
    };
    float PeakIn(uint64_t first, uint64_t end) const
    {
        float peak = 0;
        for (uint64_t i = first; i < end && i < m_output.size(); ++i)
            peak = std::max({ peak, std::abs(m_output[i].left), std::abs(m_output[i].right) });
        return peak;
    }
    double EnergyIn(uint64_t first, uint64_t end) const
    {
        double energy = 0;
        for (uint64_t i = first; i < end && i < m_output.size(); ++i)
            energy += m_output[i].left * m_output[i].left;
        return energy;
    }
    // Heard within two game frames (and the mixer's buffer) of the moment's frame.
    void ExpectHeardAt(const Moment& moment, const char* what) const
    {
        EXPECT_GT(PeakIn(moment.from, moment.to + kTwoFrames + kMixBuffer), kHeard) << what << " not heard";
    }
    // Nothing was playing just before the moment, so what is heard there is the moment's own sound.
    void ExpectQuietBefore(const Moment& moment, const char* what) const
    {
        EXPECT_LT(PeakIn(moment.from - 100 * kPerMs, moment.from), kSilent) << "not quiet before " << what;
    }

    std::vector<StereoFrame> m_output;
    uint32_t m_lastFrameStart = 0;  // of the last frame of a moment
};

TEST_F(Output, EveryMomentIsHeardWhenItHappensAndTheFuseIsQuiet)
{
    // a crate right of the red player's corner, an item two squares up
    StartHeard(100, false, { .stepInterval = 150, .bombInterval = 1500, .bombPowerInterval = 1000 },
               MapWith({ { 12, 1, 2 }, { 10, 0, 101 } }));
    Frames(5);
    PassKeyGate();
    const Moment start = TapOfMoment(VK_F2);
    Wait(700);

    StepWith(Red(), { VK_UP });
    while (clock.now - Red().lastStep < Red().stepInterval)
        Frame();
    const Moment pickUp = TapOfMoment(VK_UP);
    ASSERT_EQ(Red().bombs.maxBombs, 2u);
    Wait(400);
    StepWith(Red(), { VK_DOWN });
    StepWith(Red(), { VK_DOWN });
    Wait(200);

    const Moment lay = TapOfMoment(VK_RCONTROL);
    ASSERT_EQ(Red().bombs.bombs.size(), 1u);
    StepWith(Red(), { VK_UP });
    StepWith(Red(), { VK_UP });
    ASSERT_EQ(Red().square.row, 10);
    const uint32_t layTick = Red().bombs.bombs.front().laidAt;
    const Moment blast = RunUntil([&] { return m_lastFrameStart - layTick > 1500; });
    const Moment broken = RunUntil([&] { return Red().bombs.bombs.empty(); });
    ASSERT_NE(State().field.At({ 12, 1 }), 2);
    Wait(500);

    PassKeyGate();
    const Moment pause = TapOfMoment(VK_F3);
    Wait(600);
    const Moment resume = TapOfMoment(VK_F3);
    Wait(300);

    TapOfMoment(VK_RCONTROL);  // red stays on its bomb
    const Moment hit = RunUntil([&] { return Red().hit; });
    ASSERT_TRUE(State().resultDecided);
    Wait(1600);
    Finish();

    const Moment moments[] = { start, pickUp, lay, blast, broken, pause, resume };
    const char* const names[] = { "start", "pick-up", "lay", "blast", "break", "pause", "resume" };
    for (size_t i = 0; i < std::size(moments); ++i) {
        ExpectQuietBefore(moments[i], names[i]);
        ExpectHeardAt(moments[i], names[i]);
    }
    ExpectHeardAt(hit, "hit");
    // the fuse between the lay sound's end and the blast
    const uint64_t layEnd = lay.to + kMixBuffer + 160 * kPerMs;
    ASSERT_LT(layEnd, blast.from);
    EXPECT_LT(PeakIn(layEnd, blast.from), kSilent) << "the fuse is not quiet";
    // the win phrase rings on after the hit and the blast are over
    const uint64_t phraseOnly = hit.to + kMixBuffer + 800 * kPerMs;
    EXPECT_GT(PeakIn(phraseOnly, phraseOnly + 200 * kPerMs), kHeard) << "no win phrase";
    EXPECT_LT(PeakIn(hit.to + kMixBuffer + 1310 * kPerMs, m_output.size()), kSilent) << "still sounding after the phrase";
    EXPECT_LT(PeakIn(0, m_output.size()), kCeiling);
}

struct Quiet {
    const char* name;
    int volume;
    bool muted;
};

class SilentGame : public Output, public testing::WithParamInterface<Quiet> {};

TEST_P(SilentGame, IsSilentThroughout)
{
    StartHeard(GetParam().volume, GetParam().muted, { .bombInterval = 300 }, MapWith({ { 12, 1, 2 } }));
    StartPlaying();
    TapOfMoment(VK_RCONTROL);
    Wait(900);  // the blast, the break, the hit and the phrase
    ASSERT_TRUE(State().resultDecided);
    Finish();
    ASSERT_GT(m_output.size(), 900 * kPerMs) << "the mixer put out too little";
    EXPECT_EQ(PeakIn(0, m_output.size()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Settings, SilentGame,
                         testing::Values(Quiet { "Muted", 100, true }, Quiet { "VolumeZero", 0, false }),
                         [](const testing::TestParamInfo<Quiet>& param) { return std::string(param.param.name); });

TEST_F(Output, ASecondBlastDuringTheFirstIsHeardBesideIt)
{
    StartHeard(100, false, { .stepInterval = 100, .bombInterval = 600 }, testsupport::OpenFieldMap());
    StartPlaying();
    Red().bombs.maxBombs = 2;
    TapOfMoment(VK_RCONTROL);
    Wait(300);
    Red().square.column = 5;
    TapOfMoment(VK_RCONTROL);
    Red().square.row = 5;  // out of both blasts
    const std::vector<Bomb>& bombs = Red().bombs.bombs;
    ASSERT_EQ(bombs.size(), 2u);
    const uint32_t firstTick = bombs[0].laidAt;
    const uint32_t secondTick = bombs[1].laidAt;
    const Moment first = RunUntil([&] { return m_lastFrameStart - firstTick > 600; });
    const Moment second = RunUntil([&] { return m_lastFrameStart - secondTick > 600; });
    Wait(1000);
    Finish();

    ExpectHeardAt(first, "first blast");
    const uint64_t secondStart = second.to + kMixBuffer;
    ASSERT_LT(first.to + kMixBuffer, second.from);
    // the second one's burst stands out of the first one's fading tail ...
    EXPECT_GT(EnergyIn(secondStart, secondStart + 50 * kPerMs), 4 * EnergyIn(second.from - 50 * kPerMs, second.from));
    // ... and it is heard on after the first one alone would have ended
    const uint64_t firstEnd = first.to + kMixBuffer + 750 * kPerMs;
    EXPECT_GT(PeakIn(firstEnd, firstEnd + 100 * kPerMs), kHeard);
    EXPECT_LT(PeakIn(0, m_output.size()), kCeiling);
}

TEST_F(Output, ManySoundsAtOnceStayUnderFullScale)
{
    StartHeard(100, false, {}, testsupport::OpenFieldMap());
    for (int i = 0; i < 12; ++i)
        Sound_Play(Cue::Blast);
    Wait(300);
    Finish();
    const float peak = PeakIn(0, m_output.size());
    EXPECT_GT(peak, 0.8f);
    EXPECT_LT(peak, kCeiling);
}

}  // namespace
