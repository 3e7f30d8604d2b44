#pragma once

#include <optional>

#include "play/Events.h"

// The game's sounds: one for each moment of play worth hearing, loaded from Sound/ beside the
// program once at start-up.

enum class Cue {
    GameStarted,
    BombLaid,
    Blast,
    SquareBroken,
    ItemPickedUp,
    CharacterHit,
    Won,
    Drawn,
    Paused,
    Resumed,
};
constexpr int kCueCount = 10;

// The cue the game's event is heard as, if any.
std::optional<Cue> CueOf(const Event& event);

// The file in Sound/ that a cue plays.
const char* SoundFileOf(Cue cue);

// Opens the mixer and loads every cue's sound at the volume (0 to 100) and muting given. Without an
// audio device, with a sound missing or broken, or when the mixer cannot start, writes one line
// "Sound off: " and the reason, and the game stays silent.
bool Sound_Init(int volume, bool muted);
void Sound_Free();

// Starts the cue's sound beside whatever plays; never waits. Silent when sound is off.
void Sound_Play(Cue cue);
// How often the cue has sounded since start-up.
int Sound_Starts(Cue cue);

// The M key: mutes, or gives the sound back.
void Sound_ToggleMute();
