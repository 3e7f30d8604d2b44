/*
 * Builds small WAV files in memory and checks what platform::CheckWav says of them. FormatChunk
 * and Chunk make the pieces, Riff puts the file header in front, and a Case pairs the finished
 * bytes with the reason expected. The parameterised test at the end runs once for each Case. Since
 * the builders take sizes and fields as given, a Case can spoil a single value and leave the rest
 * of the file well formed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "tools/bmp/BmpWriter.h"

// What the game takes for a sound file, and what it refuses before the mixer ever sees it.

namespace {

struct Format {
    uint32_t tag = 1;
    uint32_t channels = 1;
    uint32_t rate = 8000;
    uint32_t bits = 16;
    uint32_t blockAlign = 0;  // 0: channels * bits / 8
    // Length of the chunk's body: the fields take 16 bytes, a smaller value cuts off the last of
    // them.
    uint32_t size = 16;
};

// `claimed` goes into the size field unchecked, so it may disagree with the body. RIFF chunks
// start at even offsets, hence an odd body gets a zero byte that its size does not count: "abc"
// claims 3 but takes 8 + 4 bytes.
std::string Chunk(const std::string& id, const std::string& body, uint32_t claimed)
{
    std::string out = id;
    PutLittleEndian32(out, claimed);
    return out + body + ((body.size() & 1) ? std::string(1, '\0') : std::string());
}

std::string Chunk(const std::string& id, const std::string& body)
{
    return Chunk(id, body, static_cast<uint32_t>(body.size()));
}

std::string FormatChunk(const Format& format)
{
    // The default format gives 1 * 16 / 8 = 2 bytes for each sample, and so 16000 bytes a second
    // below.
    const uint32_t blockAlign = format.blockAlign ? format.blockAlign : format.channels * format.bits / 8;
    std::string body;
    PutLittleEndian16(body, format.tag);
    PutLittleEndian16(body, format.channels);
    PutLittleEndian32(body, format.rate);
    PutLittleEndian32(body, format.rate * blockAlign);
    PutLittleEndian16(body, blockAlign);
    PutLittleEndian16(body, format.bits);
    // With size 14 this drops the two bytes of `bits`, which come last; the chunk then honestly
    // claims 14.
    body.resize(format.size, '\0');
    return Chunk("fmt ", body);
}

std::string Riff(const std::string& chunks)
{
    std::string out = "RIFF";
    // The RIFF size leaves out the first 8 bytes but counts the 4 of "WAVE".
    PutLittleEndian32(out, static_cast<uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

const std::string kSound(1600, '\x10');  // a tenth of a second at 8000 16-bit samples a second

struct Case {
    // Becomes part of the test's name, so GoogleTest needs it unique and free of spaces and
    // punctuation.
    const char* name;
    std::string bytes;
    const char* reason;  // nullptr: taken
};

class WavCheck : public testing::TestWithParam<Case> {};

TEST_P(WavCheck, TakesOrRefusesWithItsReason)
{
    const Case& c = GetParam();
    std::string reason;
    const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
    const bool taken = platform::CheckWav(data, c.bytes.size(), reason);
    if (c.reason == nullptr) {
        EXPECT_TRUE(taken) << reason;
    } else {
        EXPECT_FALSE(taken);
        // The wording is compared exactly, so a changed message in CheckWav needs its Case changed
        // too.
        EXPECT_EQ(reason, c.reason);
    }
}

// The length Cases sit right at the limit: at 16000 bytes a second, 160000 bytes are ten seconds
// and refused, while 159998, one sample less, are taken. HugeChunk guards against 32-bit overflow:
// its body would start at offset 20, and 20 + 0xFFFFFFF0 wraps to 4, which would seem to fit.
INSTANTIATE_TEST_SUITE_P(
    Files, WavCheck,
    testing::Values(
        Case { "Plain", Riff(FormatChunk({}) + Chunk("data", kSound)), nullptr },
        Case { "OddChunkBeforeTheSound", Riff(FormatChunk({}) + Chunk("LIST", "abc") + Chunk("data", kSound)), nullptr },
        Case { "EightBitStereo", Riff(FormatChunk({ .channels = 2, .bits = 8 }) + Chunk("data", kSound)), nullptr },
        Case { "Empty", "", "is not a WAV file" },
        Case { "Text", "this is no sound", "is not a WAV file" },
        Case { "NotWave", "RIFF\x04\0\0\0AVI ", "is not a WAV file" },
        Case { "NoChunks", Riff(""), "has no sound data" },
        Case { "NoSound", Riff(FormatChunk({})), "has no sound data" },
        Case { "SoundBeforeFormat", Riff(Chunk("data", kSound) + FormatChunk({})), "has its sound before its format" },
        Case { "SoundPastTheEnd", Riff(FormatChunk({}) + Chunk("data", kSound, 1u << 20)), "has a chunk reaching past its end" },
        Case { "HugeChunk", Riff(Chunk("fmt ", "", 0xFFFFFFF0u)), "has a chunk reaching past its end" },
        Case { "ShortFormat", Riff(FormatChunk({ .size = 14 }) + Chunk("data", kSound)), "has a format chunk too short" },
        Case { "Compressed", Riff(FormatChunk({ .tag = 2 }) + Chunk("data", kSound)), "is not 8- or 16-bit PCM" },
        Case { "TwentyFourBit", Riff(FormatChunk({ .bits = 24 }) + Chunk("data", kSound)), "is not 8- or 16-bit PCM" },
        Case { "NoChannel", Riff(FormatChunk({ .channels = 0 }) + Chunk("data", kSound)), "has an unusable channel count or rate" },
        Case { "ThreeChannels", Riff(FormatChunk({ .channels = 3 }) + Chunk("data", kSound)), "has an unusable channel count or rate" },
        Case { "RateTooLow", Riff(FormatChunk({ .rate = 4000 }) + Chunk("data", kSound)), "has an unusable channel count or rate" },
        Case { "BlockAlignWrong", Riff(FormatChunk({ .blockAlign = 3 }) + Chunk("data", kSound)), "has an inconsistent format" },
        Case { "SoundEmpty", Riff(FormatChunk({}) + Chunk("data", "")), "has no sound or too long a sound" },
        Case { "SoundShorterThanOneSample", Riff(FormatChunk({}) + Chunk("data", "\x10")), "has no sound or too long a sound" },
        Case { "OneSample", Riff(FormatChunk({}) + Chunk("data", "\x10\x10")), nullptr },
        Case { "TenSeconds", Riff(FormatChunk({}) + Chunk("data", std::string(160000, '\0'))), "has no sound or too long a sound" },
        Case { "JustUnderTenSeconds", Riff(FormatChunk({}) + Chunk("data", std::string(159998, '\0'))), nullptr }),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
