#pragma once

#include <utility>
#include <vector>

#include "Synth.h"

// Every sound of the game, made by code. Each begins at once (so it is heard in the frame of its
// moment), ends in silence, and peaks at kSoundPeak, so that a few at once still leave headroom.

constexpr float kSoundPeak = 0.5f;

// The sound brought to kSoundPeak, its last 8 ms faded to silence.
inline NamedSound Finished(const char* name, SoundBuffer sound)
{
    sound.Normalise(kSoundPeak);
    sound.FadeOut(0.008f);
    return { name, std::move(sound) };
}

// The sounds of play: a bomb laid, its blast, a crate broken, an item picked up, a character hit.
void AddPlaySounds(std::vector<NamedSound>& sounds);
// The phrases round a game: started, paused, resumed, won, drawn.
void AddPhraseSounds(std::vector<NamedSound>& sounds);
