#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Audio.h"

// A small synthesiser for the game's sounds: one channel at the mixer's rate, built from tones and
// noise under envelopes.

constexpr int kSoundRate = platform::kAudioRate;

// A voice gives the sample at `t` seconds after it began.
using Voice = std::function<float(float t)>;

class SoundBuffer {
public:
    explicit SoundBuffer(float seconds);

    // Adds the voice, times `level`, from `start` for `duration` seconds (cut at the buffer's end).
    // The voice fades out over its last 4 ms.
    void Add(float start, float duration, float level, const Voice& voice);
    // Scales the whole sound so that its loudest sample is `peak`.
    void Normalise(float peak);
    // Fades the last `seconds` to silence, so the sound ends without a click.
    void FadeOut(float seconds);

    const std::vector<float>& Samples() const { return m_samples; }

private:
    std::vector<float> m_samples;
};

// A sine from `fromHz` gliding exponentially to `toHz` over `glide` seconds, then holding.
Voice Glide(float fromHz, float toHz, float glide);
// A note of the given frequency with a little of its second and third harmonics.
Voice Note(float hz);
// White noise, the same for the same seed.
Voice Noise(uint32_t seed);
// The voice through a one-pole low-pass filter whose corner falls from `fromHz` to `toHz` over `glide`.
Voice LowPassed(Voice voice, float fromHz, float toHz, float glide);
// The voice under an envelope: a straight rise over `attack` seconds, then halving every `halfLife`.
Voice Struck(Voice voice, float attack, float halfLife);
// The voice with its pitch wobbling: `depth` of a semitone-fraction at `rateHz`.
Voice Vibrato(float hz, float depth, float rateHz);

// The frequency of a note: 0 is A4 (440 Hz), each step a semitone.
float Semitone(int fromA4);

struct NamedSound {
    std::string name;  // file name in Sound/
    SoundBuffer sound;
};
