#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The mixer: 44100 frames a second of two float channels. Any number of sounds play at once; their
// sum is held below full scale, so that several at once never clip. Playing never waits.

constexpr int kAudioRate = 44100;

// Opens the audio device and the mixer. On failure nothing stays open and `reason` says why.
bool OpenAudio(std::string& reason);
// Stops every sound, frees them and closes the mixer and the device.
void CloseAudio();
// Stops and frees every sound; the mixer stays open.
void FreeSounds();
bool IsAudioOpen();

// Loads a WAV file (checked by CheckWav first) and returns its number, counting from 0 in the order
// of loading; -1 with the reason on failure.
int LoadSound(const std::string& path, std::string& reason);
// Starts the sound from its beginning, beside whatever plays already. Does nothing when the mixer is
// not open or the number names no sound.
void PlaySound(int sound);
// How often the sound has been started since it was loaded.
int SoundStarts(int sound);

// 0 (silent) to 100 (full); muting silences everything at once, sounds already playing included.
// A sound started while muted is never heard, not even after unmuting.
void SetAudioVolume(int volume);
int AudioVolume();
void SetAudioMuted(bool muted);
bool IsAudioMuted();

// How many frames the mixer has put out since it last opened (kept after it closes). The mixer puts
// them out a buffer at a time.
constexpr int kAudioBufferFrames = 512;  // about 12 ms: a sound starts within the frame that plays it
uint64_t MixedFrames();

// Whether the bytes are a WAV file the game plays: 8- or 16-bit PCM, one or two channels, a sane rate,
// and a sound of at most kLongestSound seconds lying inside the file. `reason` says what is wrong.
constexpr int kLongestSound = 10;
bool CheckWav(const uint8_t* data, size_t size, std::string& reason);

}  // namespace platform
