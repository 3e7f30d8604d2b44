/*
 * Makes sounds by sampling voices, functions of the seconds since their own start, into a float
 * buffer. The voice functions return closures that can wrap one another, so a filter or envelope
 * is laid round a source, and nothing is computed until Add calls the outermost one sample by
 * sample. Add sums overlapping voices without limiting them, so Normalise belongs after the
 * mixing. FadeOut scales the tail in place, so anything added there later would not be faded.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

size_t SampleAt(float seconds)
{
    return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(kSoundRate) + 0.5f);
}

// The phase, in turns, of an exponential glide at `t`.
double GlidePhase(double fromHz, double toHz, double glide, double t)
{
    // Equal frequencies would make the logarithm below zero and the phase 0 / 0.
    if (fromHz == toHz || glide <= 0)
        return toHz * t;
    const double ratio = toHz / fromHz;
    const double gliding = std::min(t, glide);
    // The integral of the gliding frequency: from 100 to 200 Hz over 1 s it reaches 100 / ln 2,
    // about 144.3 turns, and the steady part carries on from there without a jump.
    const double phase = fromHz * glide / std::log(ratio) * (std::pow(ratio, gliding / glide) - 1.0);
    return phase + toHz * (t - gliding);
}

}  // namespace

SoundBuffer::SoundBuffer(float seconds)
    : m_samples(SampleAt(seconds), 0.0f)
{
}

void SoundBuffer::Add(float start, float duration, float level, const Voice& voice)
{
    // The last few milliseconds fade, so that a voice cut off still ends without a click.
    const size_t first = SampleAt(start);
    // Kept apart from the clamped end, so that a voice cut by the buffer's end gets no early fade.
    const size_t last = SampleAt(start + duration);
    const size_t end = std::min(m_samples.size(), last);
    const float fade = static_cast<float>(SampleAt(0.004f));
    for (size_t i = first; i < end; ++i) {
        const float closing = std::min(1.0f, static_cast<float>(last - i) / fade);
        m_samples[i] += level * closing * voice(static_cast<float>(i - first) / static_cast<float>(kSoundRate));
    }
}

void SoundBuffer::Normalise(float peak)
{
    float loudest = 0;
    for (float sample : m_samples)
        loudest = std::max(loudest, std::abs(sample));
    if (loudest == 0)
        return;
    for (float& sample : m_samples)
        sample *= peak / loudest;
}

void SoundBuffer::FadeOut(float seconds)
{
    const size_t length = std::min(m_samples.size(), SampleAt(seconds));
    for (size_t i = 0; i < length; ++i)
        m_samples[m_samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(length);
}

Voice Glide(float fromHz, float toHz, float glide)
{
    return [=](float t) {
        const double turns = GlidePhase(fromHz, toHz, glide, t);
        // Whole turns are dropped while still in double, so that late samples keep their precision
        // in float.
        return std::sin(kTwoPi * static_cast<float>(turns - std::floor(turns)));
    };
}

Voice Note(float hz)
{
    return [=](float t) {
        const float phase = kTwoPi * hz * t;
        return 0.75f * std::sin(phase) + 0.18f * std::sin(2 * phase) + 0.07f * std::sin(3 * phase);
    };
}

Voice Noise(uint32_t seed)
{
    return [=](float t) {
        uint32_t x = static_cast<uint32_t>(t * static_cast<float>(kSoundRate) + 0.5f) * 2654435761u + seed * 40503u;
        x ^= x >> 15;
        x *= 2246822519u;
        x ^= x >> 13;
        x *= 3266489917u;
        x ^= x >> 16;
        return static_cast<float>(x) / 2147483648.0f - 1.0f;
    };
}

Voice LowPassed(Voice voice, float fromHz, float toHz, float glide)
{
    // The filter keeps its state between samples: the voice is run once, in order.
    auto state = std::make_shared<float>(0.0f);
    // Copies of this voice share the state, so a second Add carries on from the value the first
    // one left.
    return [=](float t) {
        const float corner = fromHz * std::pow(toHz / fromHz, std::min(t, glide) / glide);
        const float k = 1.0f - std::exp(-kTwoPi * corner / static_cast<float>(kSoundRate));
        *state += k * (voice(t) - *state);
        return *state;
    };
}

Voice Struck(Voice voice, float attack, float halfLife)
{
    return [=](float t) {
        const float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
        return voice(t) * rise * std::exp2(-t / halfLife);
    };
}

// The depth is a fraction of hz: 0.01 at 440 Hz swings between 435.6 and 444.4 Hz.
Voice Vibrato(float hz, float depth, float rateHz)
{
    return [=](float t) {
        // the phase of a sine whose frequency swings round hz
        const float swing = depth * hz / rateHz * (1.0f - std::cos(kTwoPi * rateHz * t));
        return std::sin(kTwoPi * (hz * t + swing / kTwoPi));
    };
}

float Semitone(int fromA4)
{
    return 440.0f * std::exp2(static_cast<float>(fromA4) / 12.0f);
}
