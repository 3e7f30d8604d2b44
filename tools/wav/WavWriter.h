#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bmp/BmpWriter.h"

// Writing WAV files, for the sound tool and the tests (the game itself only reads them).

// A 16-bit PCM WAV file of one channel: `samples` from -1 to 1, clamped, at `rate` per second.
inline std::string EncodeWav16(const std::vector<float>& samples, uint32_t rate)
{
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    PutLittleEndian32(out, 4 + 8 + 16 + 8 + dataSize);
    out += "WAVEfmt ";
    PutLittleEndian32(out, 16);
    PutLittleEndian16(out, 1);  // PCM
    PutLittleEndian16(out, 1);  // one channel
    PutLittleEndian32(out, rate);
    PutLittleEndian32(out, rate * 2);
    PutLittleEndian16(out, 2);
    PutLittleEndian16(out, 16);
    out += "data";
    PutLittleEndian32(out, dataSize);
    for (float sample : samples) {
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        const auto word = static_cast<int16_t>(std::lround(clamped * 32767.0f));
        PutLittleEndian16(out, static_cast<uint16_t>(word));
    }
    return out;
}
