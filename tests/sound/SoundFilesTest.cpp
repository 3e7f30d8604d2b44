/*
 * Holds the built sounds against a table of cues and lengths. The game's own check must accept a
 * file's bytes first; then the header fields and samples are decoded here by hand, so the figures
 * don't rest on the game's loader. A second test goes through the folder itself, which catches
 * files that belong to no cue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "sound/Sound.h"

// The sounds the build makes next to the game: every cue has one, each a WAV file the game plays, of
// its length, at its peak level, heard from its first milliseconds and ending in silence.

namespace {

namespace fs = std::filesystem;

struct Expected {
    Cue cue;
    double seconds;
};

const Expected kExpected[] = {
    { Cue::GameStarted, 0.56 }, { Cue::BombLaid, 0.16 },     { Cue::Blast, 0.75 }, { Cue::SquareBroken, 0.34 },
    { Cue::ItemPickedUp, 0.26 }, { Cue::CharacterHit, 0.42 }, { Cue::Won, 1.3 },    { Cue::Drawn, 1.0 },
    { Cue::Paused, 0.16 },       { Cue::Resumed, 0.16 },
};

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Builds a little-endian number from its last byte down: 44 AC 00 00 gives 0xAC44, which is 44100.
// Two bytes are sign-extended, as samples need, so FF FF is -1. The caller keeps `at + size`
// within the bytes.
int32_t Little(const std::vector<uint8_t>& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<size_t>(i)];
    return size == 2 ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
}

// Widened to int before `abs`, so -32768 counts as 32768. An empty stretch gives 0.
int PeakOf(const std::vector<int16_t>& samples, size_t first, size_t end)
{
    int peak = 0;
    for (size_t i = first; i < end && i < samples.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

TEST(SoundFiles, EveryCueHasAPlayableSoundOfItsLengthAndPeak)
{
    ASSERT_EQ(std::size(kExpected), static_cast<size_t>(kCueCount));
    for (const Expected& expected : kExpected) {
        const std::string name = SoundFileOf(expected.cue);
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadBytes(fs::path(KABLOOM_DATA_DIR) / "Sound" / name);
        std::string reason;
        ASSERT_TRUE(platform::CheckWav(bytes.data(), bytes.size(), reason)) << reason;
        // the tool writes one plain layout: format at 12, sound at 36
        ASSERT_EQ(Little(bytes, 22, 2), 1);  // one channel
        ASSERT_EQ(Little(bytes, 24, 4), platform::kAudioRate);
        ASSERT_EQ(Little(bytes, 34, 2), 16);
        const size_t count = static_cast<size_t>(Little(bytes, 40, 4)) / 2;
        // Nothing may follow the sound, and the sample reads below stay inside the file. For 0.16
        // s: 7056 samples, 14112 bytes, a file of 14156.
        ASSERT_EQ(bytes.size(), 44 + count * 2);
        std::vector<int16_t> samples(count);
        for (size_t i = 0; i < count; ++i)
            samples[i] = static_cast<int16_t>(Little(bytes, 44 + 2 * i, 2));

        EXPECT_NEAR(static_cast<double>(count) / platform::kAudioRate, expected.seconds, 0.001);
        EXPECT_NEAR(PeakOf(samples, 0, count), 16384, 2);  // half of full scale
        // About a tenth of the peak; the limit for the end is about a hundredth.
        EXPECT_GT(PeakOf(samples, 0, 220), 1600) << "silent in its first 5 ms";
        EXPECT_LT(PeakOf(samples, count - 44, count), 160) << "not silent in its last millisecond";
        EXPECT_EQ(samples.back(), 0);
    }
}

TEST(SoundFiles, NoOtherFilesBesideThem)
{
    int files = 0;
    // Subfolders are not entered, but one would count as an entry and fail the extension check.
    for (const auto& entry : fs::directory_iterator(fs::path(KABLOOM_DATA_DIR) / "Sound")) {
        EXPECT_EQ(entry.path().extension(), ".wav") << entry.path();
        ++files;
    }
    EXPECT_EQ(files, kCueCount);
}

}  // namespace
