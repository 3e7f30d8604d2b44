#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/Files.h"

namespace platform {

namespace {

constexpr int kOutputChannels = 2;
constexpr int kMixChannels = 16;
// Each sound goes into the mix at a quarter of its level, so that the mix itself has room for many
// at once; the level is made up again when the mix is finished.
constexpr int kChannelVolume = MIX_MAX_VOLUME / 4;
constexpr float kMakeUp = 4.0f;
constexpr float kCeiling = 0.89f;             // about 1 dB below full scale
constexpr float kReleaseSeconds = 0.15f;      // how fast the limiter lets go again
constexpr size_t kLargestSoundFile = 8u << 20;

bool g_open = false;
std::vector<Mix_Chunk*> g_sounds;
std::vector<int> g_starts;  // for each sound
std::atomic<int> g_volume { 100 };
std::atomic<bool> g_muted { false };
std::atomic<uint64_t> g_mixedFrames { 0 };
float g_envelope = 0;  // the limiter's, touched only by the mixing thread

// The finished mix: the volume, then a limiter that follows the loudest sample at once and lets go
// slowly, so that the output never passes the ceiling.
void FinishMix(void*, Uint8* stream, int length)
{
    const float release = std::exp(-1.0f / (kReleaseSeconds * kAudioRate));
    const float gain = g_muted ? 0.0f : kMakeUp * static_cast<float>(g_volume) / 100.0f;
    float* samples = reinterpret_cast<float*>(stream);
    const size_t frames = static_cast<size_t>(length) / (sizeof(float) * kOutputChannels);
    for (size_t i = 0; i < frames; ++i) {
        float* frame = samples + i * kOutputChannels;
        const float peak = gain * std::max(std::abs(frame[0]), std::abs(frame[1]));
        g_envelope = std::max(peak, g_envelope * release);
        const float limit = g_envelope > kCeiling ? kCeiling / g_envelope : 1.0f;
        frame[0] *= gain * limit;
        frame[1] *= gain * limit;
    }
    g_mixedFrames += frames;
}

uint32_t Little16(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
}

uint32_t Little32(const uint8_t* at)
{
    return Little16(at) | Little16(at + 2) << 16;
}

// A usable format chunk gives the bytes of one second and of one frame of its sound.
bool CheckFormat(const uint8_t* fmt, uint32_t size, uint32_t& bytesPerSecond, uint32_t& bytesPerFrame,
                 std::string& reason)
{
    if (size < 16) {
        reason = "has a format chunk too short";
        return false;
    }
    const uint32_t tag = Little16(fmt);
    const uint32_t channels = Little16(fmt + 2);
    const uint32_t rate = Little32(fmt + 4);
    const uint32_t byteRate = Little32(fmt + 8);
    const uint32_t blockAlign = Little16(fmt + 12);
    const uint32_t bits = Little16(fmt + 14);
    if (tag != 1 || (bits != 8 && bits != 16)) {
        reason = "is not 8- or 16-bit PCM";
        return false;
    }
    if (channels < 1 || channels > 2 || rate < 8000 || rate > 96000) {
        reason = "has an unusable channel count or rate";
        return false;
    }
    if (blockAlign != channels * bits / 8 || byteRate != rate * blockAlign) {
        reason = "has an inconsistent format";
        return false;
    }
    bytesPerSecond = byteRate;
    bytesPerFrame = blockAlign;
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason)
{
    // anything but a plain file (a folder, a named pipe that would wait for a writer) is refused unopened
    if (!IsRegularFile(path)) {
        reason = "cannot be read";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot be read";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > kLargestSoundFile) {
        reason = "is too large";
        return false;
    }
    in.seekg(0);
    bytes.resize(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        reason = "cannot be read";
        return false;
    }
    return true;
}

// SDL's disk driver writes the sound to a file, and opening a named pipe there would wait for a
// reader for good: like the sound files, it must be a plain file (or none yet).
bool CheckDiskOutput(std::string& reason)
{
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, "disk") != 0)
        return true;
    const char* file = SDL_getenv("SDL_DISKAUDIOFILE");
    const std::string path = file != nullptr ? file : "sdlaudio.raw";
    if (LookUpError(path) == ENOENT || IsRegularFile(path))
        return true;
    reason = "the disk audio file " + path + " is not a plain file";
    return false;
}

}  // namespace

bool OpenAudio(std::string& reason)
{
    CloseAudio();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    if (!CheckDiskOutput(reason)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The mix keeps exactly this format; the system converts it for the device when it must.
    if (Mix_OpenAudioDevice(kAudioRate, AUDIO_F32SYS, kOutputChannels, kAudioBufferFrames, nullptr, 0) != 0) {
        reason = std::string("the mixer cannot start: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kMixChannels);
    Mix_Volume(-1, kChannelVolume);
    g_envelope = 0;
    g_mixedFrames = 0;
    Mix_SetPostMix(FinishMix, nullptr);
    g_open = true;
    return true;
}

void CloseAudio()
{
    if (!g_open)
        return;
    FreeSounds();
    // the device stops first: a buffer mixed after the finishing hook were gone would reach the
    // output without the volume and the limiter, and uncounted
    Mix_CloseAudio();
    Mix_SetPostMix(nullptr, nullptr);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

void FreeSounds()
{
    if (!g_open)
        return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* sound : g_sounds)
        Mix_FreeChunk(sound);
    g_sounds.clear();
    g_starts.clear();
}

bool IsAudioOpen()
{
    return g_open;
}

int LoadSound(const std::string& path, std::string& reason)
{
    if (!g_open) {
        reason = "cannot be played: the mixer is not open";
        return -1;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, reason) || !CheckWav(bytes.data(), bytes.size(), reason))
        return -1;
    Mix_Chunk* sound = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!sound) {
        reason = std::string("cannot be decoded: ") + Mix_GetError();
        return -1;
    }
    if (sound->alen == 0) {
        Mix_FreeChunk(sound);
        reason = "has no sound";
        return -1;
    }
    g_sounds.push_back(sound);
    g_starts.push_back(0);
    return static_cast<int>(g_sounds.size()) - 1;
}

void PlaySound(int sound)
{
    if (!g_open || sound < 0 || sound >= static_cast<int>(g_sounds.size()))
        return;
    // A sound started while muted is counted but never mixed: unmuting must not bring back its tail.
    if (g_muted) {
        ++g_starts[static_cast<size_t>(sound)];
        return;
    }
    Mix_Chunk* chunk = g_sounds[static_cast<size_t>(sound)];
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // every channel is busy: the sound that has played longest gives way
        Mix_HaltChannel(Mix_GroupOldest(-1));
        channel = Mix_PlayChannel(-1, chunk, 0);
    }
    if (channel >= 0)
        ++g_starts[static_cast<size_t>(sound)];
}

int SoundStarts(int sound)
{
    if (sound < 0 || sound >= static_cast<int>(g_starts.size()))
        return 0;
    return g_starts[static_cast<size_t>(sound)];
}

void SetAudioVolume(int volume)
{
    g_volume = std::clamp(volume, 0, 100);
}

int AudioVolume()
{
    return g_volume;
}

void SetAudioMuted(bool muted)
{
    g_muted = muted;
}

bool IsAudioMuted()
{
    return g_muted;
}

uint64_t MixedFrames()
{
    return g_mixedFrames;
}

bool CheckWav(const uint8_t* data, size_t size, std::string& reason)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        reason = "is not a WAV file";
        return false;
    }
    bool haveFormat = false;
    uint32_t bytesPerSecond = 0;
    uint32_t bytesPerFrame = 0;
    size_t at = 12;
    while (size - at >= 8) {
        const uint8_t* chunk = data + at;
        const uint32_t chunkSize = Little32(chunk + 4);
        if (chunkSize > size - at - 8) {
            reason = "has a chunk reaching past its end";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!CheckFormat(chunk + 8, chunkSize, bytesPerSecond, bytesPerFrame, reason))
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                reason = "has its sound before its format";
                return false;
            }
            if (chunkSize < bytesPerFrame || chunkSize / bytesPerSecond >= kLongestSound) {
                reason = "has no sound or too long a sound";
                return false;
            }
            return true;
        }
        // chunks are padded to an even length
        at += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);
        if (at > size)
            break;
    }
    reason = "has no sound data";
    return false;
}

}  // namespace platform
