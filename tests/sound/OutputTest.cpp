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
#include "support/TempAppFolder.h"
#include "tools/wav/WavWriter.h"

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

// The lay sound starts while muted and the sound comes back while it would still be playing: none of
// it is heard then; a sound started after is.
TEST_F(Output, ASoundStartedWhileMutedIsNotHeardAfterUnmuting)
{
    StartHeard(100, true, { .bombInterval = 5000 }, testsupport::OpenFieldMap());
    StartPlaying();
    TapOfMoment(VK_RCONTROL);
    ASSERT_EQ(Red().bombs.bombs.size(), 1u);
    Wait(60);
    Sound_ToggleMute();
    ASSERT_FALSE(IsAudioMuted());
    const Moment unmuted = FrameOfMoment();
    Wait(700);
    Sound_Play(Cue::BombLaid);
    const Moment after = FrameOfMoment();
    Wait(300);
    Finish();

    EXPECT_LT(PeakIn(0, after.from), kSilent) << "the sound started while muted was heard from frame "
                                              << unmuted.from;
    ExpectHeardAt(after, "lay after unmuting");
}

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

// The mixer alone, on sounds of our own that show what it does to them: each cue's file is written by
// the test, and what comes out is read back from the disk driver's file.
class Mixer : public testing::Test {
protected:
    void TearDown() override { Sound_Free(); }

    // Every cue's sound is `samples` unless the test gives it its own.
    void WriteSounds(const std::vector<float>& samples)
    {
        for (int cue = 0; cue < kCueCount; ++cue)
            WriteSound(static_cast<Cue>(cue), samples);
    }
    void WriteSound(Cue cue, const std::vector<float>& samples)
    {
        m_folder.Write(std::string("Sound/") + SoundFileOf(cue), EncodeWav16(samples, kAudioRate));
    }
    void Open(int volume)
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_folder.PathOf("output.raw").c_str(), 1);
        const bool on = Sound_Init(volume, false);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(on);
    }
    // Plays the cue and lets the mixer put out its whole sound and two buffers more, so that what
    // plays next never meets it.
    void PlayThrough(Cue cue, size_t frames)
    {
        Sound_Play(cue);
        const uint64_t end = MixedFrames() + frames + 2 * kAudioBufferFrames;
        while (MixedFrames() < end)
            SDL_Delay(1);
    }
    // Closes the mixer; the left channel of what it put out.
    std::vector<float> Output()
    {
        Sound_Free();
        std::ifstream in(m_folder.PathOf("output.raw"), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> left(bytes.size() / (2 * sizeof(float)));
        for (size_t i = 0; i < left.size(); ++i)
            std::memcpy(&left[i], bytes.data() + i * 2 * sizeof(float), sizeof(float));
        return left;
    }
    // The samples from the first that is heard on.
    static std::vector<float> FromOnset(const std::vector<float>& output)
    {
        const auto onset = std::find_if(output.begin(), output.end(), [](float sample) { return sample != 0.0f; });
        return { onset, output.end() };
    }
    static float Peak(const std::vector<float>& samples, size_t first, size_t end)
    {
        float peak = 0;
        for (size_t i = first; i < end && i < samples.size(); ++i)
            peak = std::max(peak, std::abs(samples[i]));
        return peak;
    }

    testsupport::TempAppFolder m_folder;
};

std::vector<float> Level(float level, size_t frames)
{
    return std::vector<float>(frames, level);
}

constexpr size_t kSineFrames = 100;  // a period of 441 Hz

std::vector<float> Sine(float amplitude, size_t frames)
{
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = amplitude * std::sin(2.0f * 3.14159265f * static_cast<float>(i % kSineFrames) / kSineFrames);
    return samples;
}

// Each file of Sound/ stands at a level of its own: the cues, played one after the other, are heard at
// the levels of the files the sound tool made for them.
TEST_F(Mixer, EachCuePlaysItsOwnSound)
{
    const struct {
        Cue cue;
        const char* file;
    } cues[] = {
        { Cue::GameStarted, "start.wav" }, { Cue::BombLaid, "lay.wav" },    { Cue::Blast, "blast.wav" },
        { Cue::SquareBroken, "break.wav" }, { Cue::ItemPickedUp, "pickup.wav" }, { Cue::CharacterHit, "hit.wav" },
        { Cue::Won, "win.wav" },            { Cue::Drawn, "draw.wav" },     { Cue::Paused, "pause.wav" },
        { Cue::Resumed, "resume.wav" },
    };
    static_assert(std::size(cues) == kCueCount);
    constexpr size_t kFrames = 441;
    const auto levelOf = [](size_t index) { return 0.04f * static_cast<float>(index + 1); };
    for (size_t i = 0; i < std::size(cues); ++i)
        m_folder.Write(std::string("Sound/") + cues[i].file, EncodeWav16(Level(levelOf(i), kFrames), kAudioRate));
    Open(100);
    for (const auto& each : cues)
        PlayThrough(each.cue, kFrames);
    const std::vector<float> output = Output();

    std::vector<float> heard;  // the level of each stretch of sound
    for (size_t i = 0; i < output.size(); ++i)
        if (output[i] != 0.0f && (i == 0 || output[i - 1] == 0.0f))
            heard.push_back(output[i]);
    ASSERT_EQ(heard.size(), std::size(cues));
    for (size_t i = 0; i < std::size(cues); ++i)
        EXPECT_NEAR(heard[i], levelOf(i), 0.002f) << cues[i].file;
}

TEST_F(Mixer, AMiddleVolumeScalesTheSound)
{
    WriteSounds(Level(0.5f, 2000));
    Open(50);
    PlayThrough(Cue::Blast, 2000);
    EXPECT_NEAR(Peak(Output(), 0, SIZE_MAX), 0.25f, 0.001f) << "half of its level at 100";

    Open(100);
    PlayThrough(Cue::Blast, 2000);
    EXPECT_NEAR(Peak(Output(), 0, SIZE_MAX), 0.5f, 0.001f);
}

// A sound louder than the ceiling is turned down as a whole, its waveform kept (no flat tops), and the
// level comes back gradually after it.
TEST_F(Mixer, AMixAboveTheCeilingIsTurnedDownNotClipped)
{
    constexpr size_t kLoudFrames = 40 * kSineFrames;
    constexpr size_t kQuietFrames = 200 * kSineFrames;
    constexpr float kQuiet = 0.1f;
    std::vector<float> sound = Sine(0.99f, kLoudFrames);
    const std::vector<float> quiet = Sine(kQuiet, kQuietFrames);
    sound.insert(sound.end(), quiet.begin(), quiet.end());
    WriteSounds(sound);
    Open(100);
    PlayThrough(Cue::Blast, sound.size());
    const std::vector<float> output = FromOnset(Output());
    ASSERT_GE(output.size(), sound.size());

    const float loudPeak = Peak(output, 0, kLoudFrames);
    EXPECT_LT(loudPeak, kCeiling);
    EXPECT_GT(loudPeak, 0.85f);
    // each period of the loud part is the sine turned down: a clipped one would be flat over its top
    for (size_t period = 1; period < kLoudFrames / kSineFrames; ++period) {
        const size_t first = period * kSineFrames;
        size_t nearTop = 0;
        for (size_t i = first; i < first + kSineFrames; ++i)
            nearTop += output[i] > 0.99f * loudPeak ? 1 : 0;
        ASSERT_LE(nearTop, 5u) << "flat top in period " << period;
    }
    // the quiet part starts turned down still, and is given its level back period by period
    float previous = 0;
    for (size_t period = 0; period < kQuietFrames / kSineFrames; ++period) {
        const size_t first = kLoudFrames + period * kSineFrames;
        const float peak = Peak(output, first, first + kSineFrames);
        EXPECT_GE(peak, previous - 0.0005f) << "period " << period;
        previous = peak;
    }
    EXPECT_LT(Peak(output, kLoudFrames, kLoudFrames + kSineFrames), 0.93f * kQuiet);
    EXPECT_NEAR(previous, kQuiet, 0.001f);
}

}  // namespace
